#pragma once

#include "BookRunDialog.h"
#include "Unmarking.h"

#include <functional>

class QLabel;

namespace data {
class DataModule;
}

namespace discard {

// "Selejtezett iktatási tételekről a jelölés visszavonása:" ("TForm87"): "Indul" revokes every
// discard mark of the book (Unmarking), once per opening. The registration filter is off while the
// dialog is open and comes back when it closes.
class UnmarkingDialog : public BookRunDialog
{
    Q_OBJECT

public:
    UnmarkingDialog(data::DataModule& data, std::function<QString()> currentBook, QWidget* parent = nullptr);

    QLabel* markedCount() const { return markedBefore(); }
    QLabel* unmarkedCount() const { return status().counter(0); }

    void start() override;

protected:
    void prepare(int64_t total, int64_t marked) override;

private:
    void showProgress(const Unmarking::Progress& progress);

    Unmarking m_run;
};

} // namespace discard
