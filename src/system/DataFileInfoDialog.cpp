/*
 * Builds a two-page dialog: the first page shows one table's data, index and memo files with their
 * sizes and record counts, the second shows the totals over all tables. Every value label is made
 * through addValue and kept in m_values under its printout name, so fillDetails, fillTotals and
 * values() reach labels by name only. prepare() has to succeed first, because it reads the program
 * directory and choose() does nothing while that directory is empty. Both fill methods collect
 * unreadable file names into m_unreadableFound, and reportUnreadable names them in one message and
 * then empties the list.
 */
#include "DataFileInfoDialog.h"

#include "data/Config.h"
#include "data/DataModule.h"
#include "ui/BusyCursor.h"
#include "ui/CommandRow.h"
#include "ui/services/Services.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sys {

namespace {

QString number(int64_t value)
{
    return QString::number(value);
}

// A negative size marks a file that could not be read and shows the translated "nem olvasható"
// text. Zero and up print as digits, so -1 gives the text and 2048 gives "2048". DATMOD reuses it
// with -1 for an invalid date.
QString sizeText(int64_t size)
{
    return size < 0 ? QCoreApplication::translate("sys", "nem olvasható") : number(size);
}

// These are the ten first-page value names. When no book is chosen, fillDetails writes the no-book
// text into exactly these labels, so a new first-page row left out of this list would keep its
// earlier text.
const char* const DetailNames[] = {"DATFILE",  "DATSIZE",  "DATMOD", "IDXFILE", "IDXSIZE",
                                   "MEMOFILE", "MEMOSIZE", "STORED", "DELETED", "AVAILABLE"};

} // namespace

DataFileInfoDialog::DataFileInfoDialog(data::DataModule& data, Printer print, QWidget* parent)
    : QDialog(parent), m_data(data), m_printLabels(std::move(print))
{
    setObjectName(QStringLiteral("TForm115"));
    setWindowTitle(tr(" Információk az adatállományokról:"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // ---- one table -----------------------------------------------------------------------------
    auto* tablePage = new QWidget;
    tablePage->setObjectName(QStringLiteral("TabSheet1"));
    m_list = new QComboBox(tablePage);
    m_list->setObjectName(QStringLiteral("ComboBox1"));
    // The combo items follow DataFileInfo::entries() in order, so a combo index is passed
    // unchanged as the entry index to details().
    for (const DataFileInfo::Entry& entry : DataFileInfo::entries())
        m_list->addItem(QCoreApplication::translate("sys", entry.caption));
    m_choose = ui::commandButton(tr("Választ"), "BitBtn3", tablePage);
    m_heading = new QLabel(tr("Nincs választott adatállomány !"), tablePage);
    m_heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    // Builds a titled form box whose value labels come from addValue, so each one lands in
    // m_values under its name. Names must be unique, because QHash::insert replaces an earlier
    // label of the same name.
    const auto group = [this](QWidget* page, const QString& title,
                              std::initializer_list<std::pair<QString, const char*>> rows) {
        auto* box = new QGroupBox(title, page);
        auto* form = new QFormLayout(box);
        for (const auto& [label, name] : rows)
            form->addRow(label, addValue(QString::fromLatin1(name)));
        return box;
    };
    auto* chooseRow = new QHBoxLayout;
    chooseRow->addWidget(m_list, 1);
    chooseRow->addWidget(m_choose);
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->addLayout(chooseRow);
    tableLayout->addWidget(m_heading);
    tableLayout->addWidget(group(tablePage, tr("Adatállomány"),
                                 {{tr("File:"), "DATFILE"},
                                  {tr("File méret [bájt]:"), "DATSIZE"},
                                  {tr("Utolsó módosítás dátuma:"), "DATMOD"}}));
    tableLayout->addWidget(group(tablePage, tr("Index állomány"),
                                 {{tr("File:"), "IDXFILE"}, {tr("File méret [bájt]:"), "IDXSIZE"}}));
    tableLayout->addWidget(group(tablePage, tr("MEMO állomány"),
                                 {{tr("File:"), "MEMOFILE"}, {tr("File méret [bájt]:"), "MEMOSIZE"}}));
    tableLayout->addWidget(group(tablePage, tr("Adatok"),
                                 {{tr("Tárolt rekordok száma:"), "STORED"},
                                  {tr("Törölt rekordok száma:"), "DELETED"},
                                  {tr("Elérhető rekordok száma:"), "AVAILABLE"}}));
    tableLayout->addStretch();
    m_pages->addTab(tablePage, tr("Adatállományok"));

    // ---- totals --------------------------------------------------------------------------------
    auto* totalsPage = new QWidget;
    totalsPage->setObjectName(QStringLiteral("TabSheet2"));
    auto* totalsLayout = new QVBoxLayout(totalsPage);
    // The four totals boxes go into m_groups in this order. fillTotals retitles them by index 0 to
    // 3, and values() reads the title of the first one.
    m_groups << group(totalsPage, tr("Adatállományok"),
                      {{tr("Fájlok:"), "TDATFILES"}, {tr("File méret [bájt]:"), "TDATSIZE"}})
             << group(totalsPage, tr("Index állományok"),
                      {{tr("Fájlok:"), "TIDXFILES"}, {tr("File méret [bájt]:"), "TIDXSIZE"}})
             << group(totalsPage, tr("MEMO állományok"),
                      {{tr("Fájlok:"), "TMEMOFILES"}, {tr("File méret [bájt]:"), "TMEMOSIZE"}})
             << group(totalsPage, tr("Adatok"),
                      {{tr("Tárolt rekordok száma:"), "TSTORED"},
                       {tr("Törölt rekordok száma:"), "TDELETED"},
                       {tr("Elérhető rekordok száma:"), "TAVAILABLE"}});
    for (QGroupBox* box : m_groups)
        totalsLayout->addWidget(box);
    totalsLayout->addStretch();
    m_pages->addTab(totalsPage, tr("Összesítő"));

    m_print = ui::commandButton(tr("Nyomtatás"), "BitBtn1", this);
    m_finish = ui::commandButton(tr("Befejezés"), "BitBtn2", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addWidget(m_finish);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    connect(m_choose, &QPushButton::clicked, this, &DataFileInfoDialog::choose);
    // Printing does nothing when no Printer was given. Otherwise it gets every current value by
    // name.
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_printLabels) m_printLabels(values());
    });
    connect(m_finish, &QPushButton::clicked, this, &QDialog::reject);
}

// The label is selectable so a value can be copied. It is registered under name so the fill
// methods and values() can find it.
QLabel* DataFileInfoDialog::addValue(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_values.insert(name, label);
    return label;
}

// Resets the dialog to the first page, the first entry, blank values and the no-choice heading
// before reading the configuration. If PRDIR is missing or blank, the values stay blank and
// m_programDir is emptied, which also makes choose() return at once.
void DataFileInfoDialog::prepare()
{
    m_pages->setCurrentIndex(0);
    m_list->setCurrentIndex(0);
    for (QLabel* label : std::as_const(m_values))
        label->clear();
    m_heading->setText(tr("Nincs választott adatállomány !"));
    const std::optional<QString> prdir = m_data.config().lookup(QStringLiteral("PRDIR"));
    if (!prdir || prdir->trimmed().isEmpty()) {
        m_programDir.clear();
        ui::services().message(tr("Hiba történt:"), tr("Program könyvtár nem olvasható be !!!"));
        return;
    }
    m_programDir = *prdir;
    // The busy cursor lasts until prepare returns, covering both fills.
    ui::BusyCursor busy;
    // Entry 0 matches the list index just set, so the heading and the values agree.
    fillDetails(0);
    fillTotals();
    // This runs after both fills, so one message names the unreadable files of both pages.
    reportUnreadable();
}

// Refills only the first page for the selected entry. The totals and their titles stay as prepare
// left them.
void DataFileInfoDialog::choose()
{
    if (m_programDir.isEmpty()) return;
    ui::BusyCursor busy;
    fillDetails(m_list->currentIndex());
    reportUnreadable();
}

// The heading takes the entry caption first, so it names the table even when no book is chosen or
// the counts fail. Each call builds a fresh DataFileInfo from the current program directory.
void DataFileInfoDialog::fillDetails(int entry)
{
    m_heading->setText(m_list->itemText(entry));
    const DataFileInfo info(m_data, m_programDir);
    const DataFileInfo::Details d = info.details(size_t(entry));
    // Names are added without duplicates, so a file that both fills find unreadable appears once
    // in the message.
    for (const QString& name : info.unreadable())
        if (!m_unreadableFound.contains(name)) m_unreadableFound << name;
    // With no book chosen, every first-page value shows the no-book text instead of file data.
    if (d.noBook) {
        for (const char* name : DetailNames)
            m_values.value(QString::fromLatin1(name))->setText(tr("Iktató könyv nincs kiválasztva !"));
        return;
    }
    const auto set = [this](const char* name, const QString& text) {
        m_values.value(QString::fromLatin1(name))->setText(text);
    };
    set("DATFILE", d.data.name);
    set("DATSIZE", sizeText(d.data.size));
    set("DATMOD", d.data.modified.isValid() ? d.data.modified.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"))
                                            : sizeText(-1));
    set("IDXFILE", d.index.name);
    set("IDXSIZE", sizeText(d.index.size));
    // A table without a memo file shows dashes in both memo values, which tells it apart from an
    // unreadable file.
    const QString none = QStringLiteral("----------");
    set("MEMOFILE", d.hasMemo ? d.memo.name : none);
    set("MEMOSIZE", d.hasMemo ? sizeText(d.memo.size) : none);
    // A count failure is reported at once, not through reportUnreadable. The three counts show the
    // error text, while the file values set above stay in place.
    if (d.countFailed) {
        ui::services().message(tr("Adatállomány infó:"), tr("Hiba történt !"));
        for (const char* name : {"STORED", "DELETED", "AVAILABLE"})
            set(name, tr("Hiba történt !"));
        return;
    }
    set("STORED", number(d.stored));
    set("DELETED", number(d.deleted()));
    set("AVAILABLE", number(d.available));
}

// Fills the second page and retitles its groups according to whether the book's tables could be
// included.
void DataFileInfoDialog::fillTotals()
{
    const DataFileInfo info(m_data, m_programDir);
    const DataFileInfo::Totals t = info.totals();
    const QString missing = tr(" - Iktatás adatok nem elérhetők (Iktató könyv nibcs kiválasztva)");
    const QString titles[] = {tr("Adatállományok"), tr("Index állományok"), tr("MEMO állományok"),
                              tr("Adatok")};
    // Without a book, each of the four titles gets the "not available" suffix, for example
    // "Adatállományok" plus the suffix. values() detects this later by comparing the first title.
    for (int group = 0; group < 4; ++group)
        m_groups[group]->setTitle(titles[group] + (t.withBook ? QString() : missing));
    const auto set = [this](const char* name, const QString& text) {
        m_values.value(QString::fromLatin1(name))->setText(text);
    };
    set("TDATFILES", QStringLiteral("*.dbf"));
    set("TDATSIZE", number(t.dataSize));
    set("TIDXFILES", QStringLiteral("*.mdx"));
    set("TIDXSIZE", number(t.indexSize));
    set("TMEMOFILES", QStringLiteral("*.dbt"));
    set("TMEMOSIZE", number(t.memoSize));
    set("TSTORED", number(t.stored));
    set("TDELETED", number(t.deleted()));
    set("TAVAILABLE", number(t.available));
    // Unreadable files found while totalling are merged in without duplicates, just as in
    // fillDetails.
    for (const QString& name : info.unreadable())
        if (!m_unreadableFound.contains(name)) m_unreadableFound << name;
}

void DataFileInfoDialog::reportUnreadable()
{
    // A missing file (an index removed by hand) is named once, not for every value it spoils.
    if (m_unreadableFound.isEmpty()) return;
    // All collected names are shown comma-separated in one message.
    ui::services().message(
        tr("Adatállomány infó:"),
        tr("Nem olvasható állomány: %1 !!!").arg(m_unreadableFound.join(QStringLiteral(", "))));
    // The list is emptied so that the next choose() reports only files found in that run.
    m_unreadableFound.clear();
}

DataFileInfoDialog::Values DataFileInfoDialog::values() const
{
    Values out;
    // Every registered label from both pages is copied under its name, even when it is blank.
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        out.insert(it.key(), it.value()->text());
    out.insert(QStringLiteral("NAME"), m_heading->text());
    // The subtitle names the program directory as a folder: its path with one closing separator
    // (the path already starts with the root's, so nothing is put before it).
    QString folder = QDir::cleanPath(m_programDir);
    if (!folder.endsWith(u'/')) folder += u'/';
    out.insert(QStringLiteral("SUBTITLE"), QDir::toNativeSeparators(folder));
    // The totals were taken without the book's tables: the printout says so under its heading.
    if (!m_groups.isEmpty() && m_groups.first()->title() != tr("Adatállományok"))
        out.insert(QStringLiteral("TNOTE"),
                   tr("Iktatás adatok nem elérhetők (Iktató könyv nibcs kiválasztva)"));
    return out;
}

} // namespace sys
