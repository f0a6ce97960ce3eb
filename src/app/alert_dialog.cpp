/*
 * Builds the add or edit dialog from an AlertForm, reads it back through form(), and reruns
 * updateFields on every field change so the level box is enabled only for 上穿 and 下穿, the period
 * boxes only for 趋势, and OK only when the form read back is complete. The combo index and
 * AlertForm::Kind are cast to each other, so item order and enum order must match.
 */
#include "app/alert_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zorvik {

AlertDialog::AlertDialog(const AlertForm& form, bool editing, QWidget* parent)
    : QDialog(parent),
      m_symbol(new QLineEdit(QString::fromStdString(form.symbol), this)),
      m_kind(new QComboBox(this)),
      m_level(new QDoubleSpinBox(this)),
      m_minutes30(new QCheckBox(QStringLiteral("30分钟"), this)),
      m_minutes60(new QCheckBox(QStringLiteral("60分钟"), this)),
      m_day(new QCheckBox(QStringLiteral("日线"), this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
    setObjectName(QStringLiteral("alertDialog"));
    setWindowTitle(editing ? QStringLiteral("修改预警") : QStringLiteral("添加预警"));
    m_symbol->setObjectName(QStringLiteral("alertSymbol"));
    m_symbol->setPlaceholderText(QStringLiteral("sh600000"));
    // The security of an alert stays its own; another one is another alert.
    m_symbol->setReadOnly(editing);
    m_kind->setObjectName(QStringLiteral("alertKind"));
    // Order must stay Above, Below, Trend to match the casts at setCurrentIndex and in form().
    m_kind->addItems({QStringLiteral("上穿"), QStringLiteral("下穿"), QStringLiteral("趋势")});
    m_kind->setCurrentIndex(static_cast<int>(form.kind));
    m_level->setObjectName(QStringLiteral("alertLevel"));
    m_level->setDecimals(2);
    // The box allows 0, but OK stays disabled for a price alert until the level is above 0.
    m_level->setRange(0, 99999.99);
    m_level->setValue(form.level);
    m_minutes30->setChecked(form.minutes30);
    m_minutes60->setChecked(form.minutes60);
    m_day->setChecked(form.day);

    auto* periods = new QHBoxLayout;
    for (QCheckBox* period : {m_minutes30, m_minutes60, m_day}) {
        periods->addWidget(period);
        // Toggling any period rechecks whether a 趋势 alert has at least one period.
        connect(period, &QCheckBox::toggled, this, &AlertDialog::updateFields);
    }
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("证券"), m_symbol);
    layout->addRow(QStringLiteral("类型"), m_kind);
    layout->addRow(QStringLiteral("价位"), m_level);
    layout->addRow(QStringLiteral("周期"), periods);
    layout->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_kind, &QComboBox::currentIndexChanged, this, &AlertDialog::updateFields);
    connect(m_symbol, &QLineEdit::textChanged, this, &AlertDialog::updateFields);
    connect(m_level, &QDoubleSpinBox::valueChanged, this, &AlertDialog::updateFields);
    // Run once so OK and the enabled fields match the given form before any signal fires.
    updateFields();
}

AlertForm AlertDialog::form() const {
    AlertForm form;
    // Trimmed, so a symbol of only spaces counts as empty and keeps OK disabled.
    form.symbol = m_symbol->text().trimmed().toStdString();
    form.kind = static_cast<AlertForm::Kind>(m_kind->currentIndex());
    form.level = m_level->value();
    form.minutes30 = m_minutes30->isChecked();
    form.minutes60 = m_minutes60->isChecked();
    form.day = m_day->isChecked();
    return form;
}

void AlertDialog::updateFields() {
    const AlertForm now = form();
    const bool trend = now.kind == AlertForm::Kind::Trend;
    m_level->setEnabled(!trend);
    // Disabled boxes keep their checked state, and form() still reads it.
    for (QCheckBox* period : {m_minutes30, m_minutes60, m_day}) period->setEnabled(trend);
    // Fields of the other kind are ignored: e.g. symbol sh600000, 上穿, level 0 leaves OK off
    // whatever periods are checked, while 趋势 with only 日线 checked turns it on.
    const bool complete =
        !now.symbol.empty() && (trend ? now.minutes30 || now.minutes60 || now.day : now.level > 0);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(complete);
}

}  // namespace zorvik
