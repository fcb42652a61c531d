#pragma once

#include "FilterExpression.h"
#include "FilterKind.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace data {
class DataModule;
}

namespace dbf {
class Table;
}

namespace retrieval {

// One of the five filter dialogs: condition rows that rebuild the editable condition box, and
// "Beállít" that installs the box as the shared table's filter with the chosen switch and letter-case
// option. Made once; rows, box, switch and option stay as they were left between openings. The
// filter stays on the table after the dialog closes.
class FilterDialog : public QDialog
{
    Q_OBJECT

public:
    FilterDialog(data::DataModule& data, const FilterKind& kind, QWidget* parent = nullptr);
    ~FilterDialog() override;

    const FilterKind& kind() const { return m_kind; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    QComboBox* fieldCombo(int row) const { return m_rows[size_t(row)].field; }
    QComboBox* operatorCombo(int row) const { return m_rows[size_t(row)].op; }
    QLineEdit* valueEdit(int row) const { return m_rows[size_t(row)].value; }
    QComboBox* conjunctionCombo(int row) const { return m_rows[size_t(row)].conjunction; }
    QPlainTextEdit* conditionBox() const { return m_box; }
    QRadioButton* onButton() const { return m_on; }
    QRadioButton* offButton() const { return m_off; }
    QCheckBox* caseCheck() const { return m_case; }
    QLabel* statusLabel() const { return m_status; }

    // Writes the rows into the condition box, replacing whatever was typed there.
    void rebuild();
    // "Beállít": true when the table took the expression.
    bool install();
    // "Alaphelyzet": rows and box emptied, switch off, letter case ignored; the table is untouched.
    void reset();

signals:
    // After "Beállít", whether or not the expression was taken.
    void installed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QComboBox* field;
        QComboBox* op;
        QLineEdit* value;
        QComboBox* conjunction;
    };

    QComboBox* combo(const QString& objectName, const QStringList& items);
    bool isRowControl(QObject* object) const;
    void showStatus();
    void refreshCounters();

    data::DataModule& m_data;
    const FilterKind& m_kind;
    FilterExpression m_expression;
    std::vector<Row> m_rows;
    std::vector<QWidget*> m_rowControls; // in tab order
    QPlainTextEdit* m_box;
    QRadioButton* m_on;
    QRadioButton* m_off;
    QCheckBox* m_case;
    QLabel* m_status;
    ConditionLines m_built; // what the last rebuild wrote into the box
};

} // namespace retrieval
