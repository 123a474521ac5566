/*
 * Reads and strips the '&' that marks a label's shortcut letter, where "&&" stands for a literal
 * ampersand.
 */
#include "qv/platform/mnemonic.h"

namespace qv {

char MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return text[i + 1];
        ++i;
    }
    return 0;
}

std::string WithoutMnemonic(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // "A&&B" becomes "A&B", and a lone trailing '&' is dropped.
        if (text[i] == '&' && ++i == text.size()) break;
        plain += text[i];
    }
    return plain;
}

}  // namespace qv
