#pragma once

#include "DataFileInfo.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace sys {

// "Információk az adatállományokról" (TForm115): one table's files and counts on the first page,
// the totals over all tables on the second, and their printout.
class DataFileInfoDialog : public QDialog
{
    Q_OBJECT

public:
    // Value names the printout reads (see the report catalogue) mapped to what the dialog shows.
    using Values = QHash<QString, QString>;
    using Printer = std::function<void(const Values& values)>;

    DataFileInfoDialog(data::DataModule& data, Printer print, QWidget* parent = nullptr);

    // Fills both pages afresh for the first entry: what opening the dialog does.
    void prepare();
    // "Választ": fills the first page for the entry chosen in the list.
    void choose();
    // What the dialog shows under the printout's value names.
    Values values() const;

    QTabWidget* pages() const { return m_pages; }
    QComboBox* tableList() const { return m_list; }
    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* printButton() const { return m_print; }
    QLabel* heading() const { return m_heading; }
    // The value label printed under name (DATFILE, TSTORED, ...).
    QLabel* value(const QString& name) const { return m_values.value(name); }
    QGroupBox* totalsGroup(int group) const { return m_groups.at(group); }

private:
    QLabel* addValue(const QString& name);
    void fillDetails(int entry);
    void fillTotals();
    void reportUnreadable();

    data::DataModule& m_data;
    Printer m_printLabels;
    QString m_programDir;
    QTabWidget* m_pages;
    QComboBox* m_list;
    QPushButton* m_choose;
    QLabel* m_heading;
    QHash<QString, QLabel*> m_values;
    QList<QGroupBox*> m_groups;
    QStringList m_unreadableFound;
    QPushButton* m_print;
    QPushButton* m_finish;
};

} // namespace sys
