// Mnemonics in control texts, as the dialog manager reads them: the letter
// after the first '&' that is not doubled ("&&" shows one '&').
#pragma once
#include <string>

namespace qv {

// The marked letter, or 0 when the text marks none.
char MnemonicOf(const std::string& text);
// The text as it shows and as a screen reader says it: the marking '&'
// dropped, "&&" read as one '&'.
std::string WithoutMnemonic(const std::string& text);

}  // namespace qv
