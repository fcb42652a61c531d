#pragma once

#include "DistributionQuery.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace data {
class DataModule;
}

namespace ui {
class GridTableModel;
}

namespace statistics {

struct Distribution;
class ShareOfWholeDialog;

// A distribution ("TForm109" … "TForm142"): every distinct value of one field with the number of rows
// holding it, and how many values there are. A double click relates the value to the whole. The
// count runs each time the dialog opens (books change between openings) and is dropped on closing.
class DistributionDialog : public QDialog
{
    Q_OBJECT

public:
    DistributionDialog(data::DataModule& data, const Distribution& distribution, ShareOfWholeDialog& share,
                       QWidget* parent = nullptr);
    ~DistributionDialog() override;

    QTableView* grid() const { return m_grid; }
    QLabel* counter() const { return m_counter; }
    int64_t total() const { return m_query.total(); }
    // The share-of-whole dialog for the grid's row (what a double click does).
    void shareRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void runQuery();
    void closeQuery();

    data::DataModule& m_data;
    const Distribution& m_distribution;
    ShareOfWholeDialog& m_share;
    DistributionQuery m_query;
    ui::GridTableModel* m_model = nullptr;
    QTableView* m_grid;
    QLabel* m_counter;
};

} // namespace statistics
