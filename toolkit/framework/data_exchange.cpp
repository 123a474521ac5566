// Data exchange of edit boxes holding numbers, with the range message the
// framework shows when a value is refused.
#include "qv/framework/base_dialog.h"
#include "qv/framework/number_text.h"

bool CQVBaseDialog::FailDataExchange(int32_t id, const std::string& message) {
    m_pView->MessageBox(message, "");
    m_pView->SetFocusItem(id);
    m_pView->SelectAllText(id);
    return false;
}

bool CQVBaseDialog::DDX_TextUnsigned(int32_t id, uint32_t& value) {
    if (!m_pView) return false;
    const std::optional<uint32_t> read = qv::ReadUnsignedNumber(m_pView->GetItemText(id));
    if (!read) return FailDataExchange(id, "Enter a whole number.");
    value = *read;
    return true;
}

bool CQVBaseDialog::DDV_MinMaxUInt(int32_t id, uint32_t value, uint32_t minimum, uint32_t maximum) {
    if (!m_pView) return false;
    if (value >= minimum && value <= maximum) return true;
    return FailDataExchange(id, "Enter a number from " + std::to_string(minimum) + " to " + std::to_string(maximum) + ".");
}
