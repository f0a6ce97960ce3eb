#pragma once

#include <QDialog>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLineEdit;

namespace zorvik {

/// What the add or edit dialog of an alert asks for.
struct AlertForm {
    enum class Kind { Above, Below, Trend };
    std::string symbol;  ///< as typed: a market symbol or a six-digit code
    Kind kind = Kind::Above;
    double level = 0;  ///< 上穿 and 下穿
    bool minutes30 = true;
    bool minutes60 = true;
    bool day = true;
    bool operator==(const AlertForm&) const = default;
};

/// The small dialog that adds or edits an alert: the security, 上穿 or 下穿
/// a level, or 趋势 with its periods. OK is taken only when the form is
/// complete (a symbol, a level above 0, at least one period); whether the
/// alert can be set is the caller's to check.
class AlertDialog final : public QDialog {
    Q_OBJECT
public:
    AlertDialog(const AlertForm& form, bool editing, QWidget* parent);

    AlertForm form() const;

private:
    void updateFields();

    QLineEdit* m_symbol;
    QComboBox* m_kind;
    QDoubleSpinBox* m_level;
    QCheckBox* m_minutes30;
    QCheckBox* m_minutes60;
    QCheckBox* m_day;
    QDialogButtonBox* m_buttons;
};

}  // namespace zorvik
