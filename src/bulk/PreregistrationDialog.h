#pragma once

#include "BulkRunDialog.h"
#include "Preregistration.h"

#include "registration/RegistrationNumbering.h"

#include <functional>

class QLabel;
class QLineEdit;

namespace data {
class DataModule;
}

namespace ui {
class LookupCombo;
}

namespace bulk {

// "Csoportos előiktatás:" ("TForm151"): reserves a run of consecutive numbers in the current book,
// one new registration per piece with the same title, type and ticked common values, to be completed
// one by one later. One run per opening: "Indul" stays disabled after a run until "Alaphelyzet".
class PreregistrationDialog : public BulkRunDialog
{
    Q_OBJECT

public:
    // currentBook: the chosen book's identifier; openTarget: opens another dialog by object name.
    PreregistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                          std::function<void(const QString&)> openTarget, QWidget* parent = nullptr);

    QLineEdit* piecesEdit() const { return m_pieces; }
    QLineEdit* titleEdit() const { return m_title; }
    ui::LookupCombo* typeList() const { return m_type; }
    QLabel* bookCount() const { return countLabel(); }

    // The command's opening path (and "Alaphelyzet"): every input and the progress display cleared.
    void prepareForOpening() override;
    // "Indul": false when a check refused or the run stopped before its last piece.
    bool start() override;

protected:
    void masterDataChanged() override;

private:
    bool checksPass();
    QString pieceText() const;
    void showBookCount();

    data::DataModule& m_data;
    std::function<QString()> m_currentBook;
    registration::RegistrationNumbering m_numbering;
    Preregistration m_run;
    QLineEdit* m_pieces;
    QLineEdit* m_title;
    ui::LookupCombo* m_type;
};

} // namespace bulk
