#pragma once

#include "Preregistration.h"

#include "registration/RegistrationNumbering.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace data {
class DataModule;
}

namespace ui {
class LookupCombo;
}

namespace bulk {

class RunProgress;
class TickedFields;

// "Csoportos előiktatás:" ("TForm151"): reserves a run of consecutive numbers in the current book,
// one new registration per piece with the same title, type and ticked common values, to be completed
// one by one later. One run per opening: "Indul" stays disabled after a run until "Alaphelyzet".
class PreregistrationDialog : public QDialog
{
    Q_OBJECT

public:
    // currentBook: the chosen book's identifier; openTarget: opens another dialog by object name.
    PreregistrationDialog(data::DataModule& data, std::function<QString()> currentBook,
                          std::function<void(const QString&)> openTarget, QWidget* parent = nullptr);

    QLineEdit* piecesEdit() const { return m_pieces; }
    QLineEdit* titleEdit() const { return m_title; }
    ui::LookupCombo* typeList() const { return m_type; }
    TickedFields& fields() const { return *m_fields; }
    RunProgress& progress() const { return *m_progress; }
    QLabel* bookCount() const { return m_bookCount; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* resetButton() const { return m_reset; }

    // The command's opening path (and "Alaphelyzet"): every input and the progress display cleared.
    void prepareForOpening();
    // "Indul": false when a check refused or the run stopped before its last piece.
    bool start();
    void done(int result) override;

private:
    bool checksPass();
    QString pieceText() const;
    void showBookCount();

    data::DataModule& m_data;
    std::function<QString()> m_currentBook;
    std::function<void(const QString&)> m_openTarget;
    registration::RegistrationNumbering m_numbering;
    Preregistration m_run;
    QLabel* m_bookCount;
    QLineEdit* m_pieces;
    QLineEdit* m_title;
    ui::LookupCombo* m_type;
    TickedFields* m_fields;
    RunProgress* m_progress;
    QPushButton* m_start;
    QPushButton* m_reset;
    QToolButton* m_masterData;
    bool m_running = false;
};

} // namespace bulk
