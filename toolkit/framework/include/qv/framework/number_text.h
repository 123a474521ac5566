#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// Reads a number typed into an edit box. One meaning on every platform:
// blanks (spaces and tabs) around the number are ignored; an unsigned
// number is one or more ASCII digits; a signed number may have one leading
// minus sign; anything else (an empty text, a plus sign, letters, a second
// sign, inner blanks) is not a number, and neither is a value beyond the
// 32-bit range of its kind. Leading zeros are allowed.
std::optional<uint32_t> ReadUnsignedNumber(const std::string& text);
std::optional<int32_t> ReadSignedNumber(const std::string& text);

// The text an edit box shows for a number.
std::string UnsignedNumberText(uint32_t value);
std::string SignedNumberText(int32_t value);

}  // namespace qv
