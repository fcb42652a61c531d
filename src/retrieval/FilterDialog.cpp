/*
 * Builds one filter dialog from a FilterKind and ties it to that kind's table in the data module.
 * When focus leaves a row control, the condition box is rebuilt through FilterExpression, and what
 * was written is remembered in m_built. "Beállít" turns the box into one expression and sets it as
 * the table's filter with the letter-case option and the on/off switch. It then updates the status
 * label and the record counters of the kind's listed dialogs, and emits installed. The event
 * filter makes Return and Enter move between row controls and toggle the case box.
 */
#include "FilterDialog.h"

#include "data/DataModule.h"
#include "data/RuleHost.h"
#include "dbf/Table.h"
#include "ui/CommandRow.h"
#include "ui/EngineError.h"
#include "ui/services/Services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace retrieval {

namespace {

// Each translated label is paired with its field name, in the kind's order. The field combos get
// the same translation, so a label chosen there matches exactly in FilterExpression.
std::vector<std::pair<QString, QString>> translatedLabels(const FilterKind& kind)
{
    std::vector<std::pair<QString, QString>> labels;
    for (const FilterField& f : kind.fields)
        labels.emplace_back(QCoreApplication::translate("retrieval", f.label), QLatin1String(f.field));
    return labels;
}

QPushButton* button(const QString& text, const char* objectName, const QString& hint, QWidget* parent)
{
    auto* b = ui::commandButton(text, objectName, parent);
    b->setToolTip(hint);
    return b;
}

} // namespace

FilterDialog::FilterDialog(data::DataModule& data, const FilterKind& kind, QWidget* parent)
    : QDialog(parent), m_data(data), m_kind(kind), m_expression(translatedLabels(kind))
{
    setObjectName(QLatin1String(kind.objectName));
    setWindowTitle(QCoreApplication::translate("retrieval", kind.caption));

    QStringList labels;
    for (const FilterField& f : kind.fields)
        labels << QCoreApplication::translate("retrieval", f.label);
    const QStringList operators{QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("="),
                                QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    const QStringList conjunctions{QStringLiteral("And"), QStringLiteral("Or"), QStringLiteral("Xor")};

    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(tr("Mező"), this), 0, 1);
    rows->addWidget(new QLabel(tr("Reláció"), this), 0, 2);
    rows->addWidget(new QLabel(tr("Érték"), this), 0, 3);
    rows->addWidget(new QLabel(tr("Kapcsolat"), this), 0, 4);
    for (int i = 0; i < kind.rows; ++i) {
        const QString n = QString::number(i + 1);
        // Combo names are numbered three per row. Row i, counted from zero, has ComboBox 3i+1,
        // 3i+2 and 3i+3, so the second row holds ComboBox4, 5 and 6, and its edit is Edit2.
        Row row{combo(QStringLiteral("ComboBox") + QString::number(3 * i + 1), labels),
                combo(QStringLiteral("ComboBox") + QString::number(3 * i + 2), operators),
                new QLineEdit(this),
                combo(QStringLiteral("ComboBox") + QString::number(3 * i + 3), conjunctions)};
        row.value->setObjectName(QStringLiteral("Edit") + n);
        row.value->installEventFilter(this);
        rows->addWidget(new QLabel(n + u'.', this), i + 1, 0);
        rows->addWidget(row.field, i + 1, 1);
        rows->addWidget(row.op, i + 1, 2);
        rows->addWidget(row.value, i + 1, 3);
        rows->addWidget(row.conjunction, i + 1, 4);
        rows->setColumnStretch(1, 2);
        rows->setColumnStretch(3, 3);
        m_rows.push_back(row);
        // These are kept in tab order for isRowControl. A combo's own line edit is matched through
        // its combo.
        m_rowControls.insert(m_rowControls.end(), {row.field, row.op, row.value, row.conjunction});
    }

    m_box = new QPlainTextEdit(this);
    m_box->setObjectName(QStringLiteral("Memo1"));
    auto* boxGroup = new QGroupBox(tr(" Szűrési feltétel "), this);
    (new QVBoxLayout(boxGroup))->addWidget(m_box);

    m_on = new QRadioButton(tr("Bekapcsolva"), this);
    m_on->setObjectName(QStringLiteral("RadioButton1"));
    m_off = new QRadioButton(tr("Kikapcsolva"), this);
    m_off->setObjectName(QStringLiteral("RadioButton2"));
    // The switch starts off, so an installed expression is not switched on until "Bekapcsolva" is
    // chosen.
    m_off->setChecked(true);
    m_case = new QCheckBox(tr("Betűtípus"), this);
    m_case->setObjectName(QStringLiteral("CheckBox1"));
    m_case->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Label7"));

    auto* options = new QHBoxLayout;
    options->addWidget(m_on);
    options->addWidget(m_off);
    options->addSpacing(16);
    options->addWidget(m_case);
    options->addStretch();
    options->addWidget(new QLabel(tr("Szűrés"), this));
    options->addWidget(m_status);

    QPushButton* apply = button(tr("Beállít"), "BitBtn2", tr("Megadott szűrési feltétel beállítása !"), this);
    QPushButton* clear = button(tr("Alaphelyzet"), "BitBtn3", tr("Szűrési beállítások elvetése !"), this);
    QPushButton* finish = button(tr("Befejezés"), "BitBtn1", QString(), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(finish);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(boxGroup);
    layout->addLayout(options);
    layout->addLayout(buttons);

    showStatus(); // its room is taken before the dialog is first laid out
    connect(apply, &QPushButton::clicked, this, [this] { install(); });
    connect(clear, &QPushButton::clicked, this, &FilterDialog::reset);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

FilterDialog::~FilterDialog() = default;

QComboBox* FilterDialog::combo(const QString& objectName, const QStringList& items)
{
    auto* c = new QComboBox(this);
    c->setObjectName(objectName);
    c->setEditable(true); // free text may be typed
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // No item is preselected, so an untouched row reads as empty text and adds no line.
    c->setCurrentIndex(-1);
    c->installEventFilter(this);
    // While the user types, the editable combo's line edit has the focus, so it needs the filter
    // too for its focus and key events to be seen.
    c->lineEdit()->installEventFilter(this);
    return c;
}

bool FilterDialog::isRowControl(QObject* object) const
{
    for (QWidget* control : m_rowControls) {
        if (object == control) return true;
        if (auto* c = qobject_cast<QComboBox*>(control); c && object == c->lineEdit()) return true;
    }
    return false;
}

void FilterDialog::showEvent(QShowEvent* event)
{
    // The table's filtered state is read again on each showing, since the dialog is kept between
    // openings.
    showStatus();
    QDialog::showEvent(event);
}

void FilterDialog::showStatus()
{
    m_status->setText(m_data.table(m_kind.tableObject).filtered() ? tr("Bekapcsolva") : tr("Kikapcsolva"));
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        // Leaving any row control rewrites the box and overwrites whatever was typed there by
        // hand.
        if (isRowControl(watched)) rebuild();
        break;
    case QEvent::FocusIn:
        // Kinds with rebuildOnFocusIn also rebuild when a row control is entered.
        if (m_kind.rebuildOnFocusIn && isRowControl(watched)) rebuild();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) break;
        if (watched == m_case) {
            // Return on the case box toggles it and is consumed, so the dialog does not handle it
            // further.
            m_case->toggle();
            return true;
        }
        if (isRowControl(watched)) {
            // Return in a row control moves the focus on and goes no further.
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void FilterDialog::rebuild()
{
    std::vector<ConditionRow> rows;
    for (const Row& row : m_rows)
        rows.push_back({row.field->currentText(), row.op->currentText(), row.value->text(),
                        row.conjunction->currentText()});
    // m_built keeps the exact text that was written, so install can tell an untouched box from one
    // edited by hand.
    m_built = m_expression.lines(rows);
    m_box->setPlainText(m_built.text());
}

bool FilterDialog::install()
{
    dbf::Table& table = m_data.table(m_kind.tableObject);
    // The filter is switched off first. If that fails, install stops before anything else changes.
    if (!ui::engineOk(table.setFiltered(false), tr("Szűrő beállítása:"))) return false;
    const QString boxText = m_box->toPlainText();
    // A quote inside a text the rows quoted would end that literal early and turn the rest into
    // conditions nobody asked for; such a box is refused as it stands. What the user writes into
    // the box by hand is taken as the expression it is.
    const bool unsafe = m_built.quoteInText && boxText == m_built.text();
    // Example: the row value O'Neil is quoted with a quote inside it. While the box still equals
    // m_built.text(), setFilter is not called and the box is refused. Editing the box by hand
    // lifts the refusal.
    const bool taken = !unsafe && table.setFilter(FilterExpression::expression(boxText).toStdString()).isOk();
    if (!taken) ui::services().message(tr("Szűrő beállítása:"), tr("Hibás a szűrési feltétel !!!"));
    // The case option and the switch are applied whether or not the expression was taken.
    table.setFilterCaseInsensitive(!m_case->isChecked());
    if (m_on->isChecked()) ui::engineOk(table.setFiltered(true), tr("Szűrő beállítása:"));
    showStatus();
    refreshCounters();
    emit installed();
    return taken;
}

void FilterDialog::refreshCounters()
{
    const dbf::Table& table = m_data.table(m_kind.tableObject);
    for (const char* dialog : m_kind.counterDialogs) {
        const data::DialogHooks* hooks = m_data.ruleHost().showingDialog(QLatin1String(dialog));
        // Only dialogs that are being shown and offer a counter hook get the new record count.
        if (hooks && hooks->setRecordCounter) hooks->setRecordCounter(table.recordCount());
    }
}

void FilterDialog::reset()
{
    for (const Row& row : m_rows) {
        for (QComboBox* c : {row.field, row.op, row.conjunction}) {
            c->setCurrentIndex(-1);
            // Both the index and the edit text are cleared, since typed free text is not one of
            // the items.
            c->setEditText(QString());
        }
        row.value->clear();
    }
    m_box->clear();
    m_built = {};
    m_off->setChecked(true);
    m_case->setChecked(false);
}

} // namespace retrieval
