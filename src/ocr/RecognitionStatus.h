#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace ocr {

class BackgroundRecognition;

// The status bar's part for background recognition: how many files are done of all, and a button
// that cancels the rest. Hidden while nothing is being recognised.
class RecognitionStatus : public QWidget
{
    Q_OBJECT

public:
    explicit RecognitionStatus(BackgroundRecognition& recognition, QWidget* parent = nullptr);

private:
    void showProgress(int done, int total);

    QLabel* m_text;
    QProgressBar* m_bar;
    QToolButton* m_cancel;
};

} // namespace ocr
