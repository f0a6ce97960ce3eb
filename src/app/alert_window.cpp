/*
 * Builds the alert window from two read-only, single-row tables over their own row models, plus
 * buttons that turn clicks into signals carrying the selected alert's id. The window changes no
 * alert itself: its owner pushes fresh rows through setAlerts and setRecord. Each push and each
 * selection change runs updateButtons, so edit, delete and switch are enabled only while an alert
 * is selected, and 清除 only while the record has lines. Selection is tracked by alert id rather
 * than by row, so it survives a full model reset.
 */
#include "app/alert_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "qt/twips_scale.h"

namespace zorvik {
namespace {

// The window's size in twips; TwipsScale turns these into pixels for this screen before resize.
constexpr double kWidthTwips = 9000;
constexpr double kHeightTwips = 7200;

QTableView* tableOf(AlertTableModel* model, const QString& name, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Columns fit their contents and the last column takes whatever width is left.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QPushButton* buttonOf(const QString& caption, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps the button from becoming a default button that Enter would press.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

AlertWindow::AlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_alertRows(
          new AlertTableModel({QStringLiteral("证券"), QStringLiteral("类型"), QStringLiteral("价位/周期"),
                               QStringLiteral("状态"), QStringLiteral("上次触发")},
                              this)),
      m_recordRows(new AlertTableModel(
          {QStringLiteral("时间"), QStringLiteral("证券"), QStringLiteral("事件"), QStringLiteral("价格")},
          this)),
      m_alerts(tableOf(m_alertRows, QStringLiteral("alertTable"), this)),
      m_record(tableOf(m_recordRows, QStringLiteral("recordTable"), this)),
      m_edit(buttonOf(QStringLiteral("修改…"), QStringLiteral("editAlert"), this)),
      m_remove(buttonOf(QStringLiteral("删除"), QStringLiteral("removeAlert"), this)),
      m_switch(buttonOf(QStringLiteral("启用/停用"), QStringLiteral("switchAlert"), this)),
      m_clear(buttonOf(QStringLiteral("清除"), QStringLiteral("clearRecord"), this)) {
    setObjectName(QStringLiteral("alertWindow"));
    setWindowTitle(QStringLiteral("预警"));
    const TwipsScale scale(*this);
    resize(scale.pixels({kWidthTwips}), scale.pixels({kHeightTwips}));

    QPushButton* add = buttonOf(QStringLiteral("添加…"), QStringLiteral("addAlert"), this);
    connect(add, &QPushButton::clicked, this, &AlertWindow::addWanted);
    // Builds a click handler for one of the id signals: it emits that signal with the selected
    // alert's id and does nothing when no alert is selected.
    const auto withSelected = [this](void (AlertWindow::*wanted)(std::int64_t)) {
        return [this, wanted] {
            if (const std::optional<std::int64_t> id = selectedAlert()) emit(this->*wanted)(*id);
        };
    };
    connect(m_edit, &QPushButton::clicked, this, withSelected(&AlertWindow::editWanted));
    connect(m_remove, &QPushButton::clicked, this, withSelected(&AlertWindow::removeWanted));
    connect(m_switch, &QPushButton::clicked, this, withSelected(&AlertWindow::switchWanted));
    connect(m_clear, &QPushButton::clicked, this, &AlertWindow::clearWanted);
    // Enter or a double click on an alert line asks to edit the alert currently selected.
    connect(m_alerts, &QTableView::activated, this, [this] {
        if (const std::optional<std::int64_t> id = selectedAlert()) emit editWanted(*id);
    });
    // Enter and a double click both open the line's security.
    connect(m_record, &QTableView::activated, this, [this](const QModelIndex& index) {
        const auto& rows = m_recordRows->rows();
        // The index comes from the view, so its row is checked against the model's rows before the
        // symbol is read.
        if (index.row() >= 0 && index.row() < static_cast<int>(rows.size()))
            emit recordOpened(rows[static_cast<std::size_t>(index.row())].symbol);
    });
    // The selection model exists only once tableOf has set the model, so this connection has to
    // come after the table is made.
    connect(m_alerts->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &AlertWindow::updateButtons);

    auto* alertButtons = new QHBoxLayout;
    for (QPushButton* button : {add, m_edit, m_remove, m_switch}) alertButtons->addWidget(button);
    alertButtons->addStretch();
    auto* recordButtons = new QHBoxLayout;
    recordButtons->addWidget(m_clear);
    recordButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("预警设置"), this));
    layout->addWidget(m_alerts, 1);
    layout->addLayout(alertButtons);
    layout->addWidget(new QLabel(QStringLiteral("预警记录"), this));
    layout->addWidget(m_record, 1);
    layout->addLayout(recordButtons);
    // Sets the starting state: no alert is selected and the record is empty, so edit, delete,
    // switch and 清除 all begin disabled.
    updateButtons();
}

void AlertWindow::setAlerts(std::vector<AlertTableRow> rows) {
    // The same alert stays selected across the update.
    const std::optional<std::int64_t> selected = selectedAlert();
    m_alertRows->setRows(std::move(rows));
    const auto& shown = m_alertRows->rows();
    for (std::size_t row = 0; selected && row < shown.size(); ++row)
        if (shown[row].id == *selected) m_alerts->selectRow(static_cast<int>(row));
    updateButtons();
}

void AlertWindow::setRecord(std::vector<AlertTableRow> rows) {
    m_recordRows->setRows(std::move(rows));
    updateButtons();
}

std::optional<std::int64_t> AlertWindow::selectedAlert() const {
    const QModelIndexList rows = m_alerts->selectionModel()->selectedRows();
    if (rows.isEmpty()) return std::nullopt;
    // With single selection at most one row is selected; the bounds check turns a row the model no
    // longer has into no selection.
    const int row = rows.front().row();
    if (row < 0 || row >= static_cast<int>(m_alertRows->rows().size())) return std::nullopt;
    return m_alertRows->rows()[static_cast<std::size_t>(row)].id;
}

void AlertWindow::updateButtons() {
    const bool chosen = selectedAlert().has_value();
    for (QPushButton* button : {m_edit, m_remove, m_switch}) button->setEnabled(chosen);
    // 清除 follows the record's row count, not the alert selection.
    m_clear->setEnabled(m_recordRows->rowCount() > 0);
}

}  // namespace zorvik
