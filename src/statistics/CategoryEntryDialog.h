#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace data {
class DataModule;
}

namespace statistics {

struct CategoryDistribution;
class CategoryResultDialog;

// The range entry of a category distribution ("TForm130" … "TForm143"): five rows of a lower and an
// upper bound (dates or file sizes). "Elkészít" checks the rows, counts each complete range into
// Stat_tmp and opens the member's result dialog.
class CategoryEntryDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Rows = 5;

    CategoryEntryDialog(data::DataModule& data, const CategoryDistribution& member,
                        CategoryResultDialog& result, QWidget* parent = nullptr);

    // Empties every bound and opens the dialog (the command's way in).
    void openEmpty();
    void clearBounds();
    // What "Elkészít" does; false when the ranges were refused or the count failed.
    bool compute();

    QLineEdit* lower(int row) const { return m_lower[size_t(row)]; }
    QLineEdit* upper(int row) const { return m_upper[size_t(row)]; }

private:
    QString boundText(const QLineEdit* editor) const;

    data::DataModule& m_data;
    const CategoryDistribution& m_member;
    CategoryResultDialog& m_result;
    std::array<QLineEdit*, Rows> m_lower{};
    std::array<QLineEdit*, Rows> m_upper{};
};

} // namespace statistics
