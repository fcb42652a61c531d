#include "PageRecognizer.h"

#include "PixPtr.h"

#include <QCoreApplication>
#include <QFile>

#include <allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/renderer.h>

#include <cmath>

namespace ocr {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ocr::PageRecognizer", text);
}

bool stopRequested(void* stop, int)
{
    return stop && static_cast<const std::atomic_bool*>(stop)->load();
}

// Resolutions outside this range are taken for a missing or wrong value in the file.
int usableResolution(Pix* image)
{
    const int dpi = pixGetYRes(image);
    return dpi >= 70 && dpi <= 2400 ? dpi : 300;
}

// Skew is measured on a 1-bit copy; smaller angles, or ones found with little confidence, are left.
constexpr float minimumSkewDegrees = 0.1f;
constexpr float minimumSkewConfidence = 3.0f;

} // namespace

PageRecognizer::PageRecognizer(std::chrono::milliseconds timeLimit)
    : m_api(std::make_unique<tesseract::TessBaseAPI>()), m_timeLimit(timeLimit)
{
    // The engine's own notes ("Estimating resolution as ...") are not the program's output.
    m_api->SetVariable("debug_file", "/dev/null");
    if (m_api->Init(nullptr, "hun+eng", tesseract::OEM_DEFAULT) != 0) {
        m_startProblem = tr("A szövegfelismerő nem indítható: hiányzik a magyar vagy az angol nyelvi adat "
                            "(tesseract-ocr-hun, tesseract-ocr-eng).");
        return;
    }
    // Office paper has no white-on-black lines worth reading a second time, inverted.
    m_api->SetVariable("tessedit_do_invert", "0");
    if (!m_scratch.isValid())
        m_startProblem = tr("A szövegfelismerő nem indítható: nem hozható létre átmeneti mappa.");
}

PageRecognizer::~PageRecognizer()
{
    m_api->End();
}

PageRecognizer& PageRecognizer::forThisThread()
{
    thread_local PageRecognizer recognizer;
    return recognizer;
}

QString PageRecognizer::sizeProblem(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0) return tr("A kép üres.");
    if (width * height > maxPixels)
        return tr("A kép túl nagy a szövegfelismeréshez (%1 × %2 képpont).").arg(width).arg(height);
    return {};
}

RecognizedPage PageRecognizer::recognize(Pix* image, const std::atomic_bool* stop)
{
    RecognizedPage page;
    if (!m_startProblem.isEmpty()) {
        page.problem = m_startProblem;
        return page;
    }
    if (!image) {
        page.problem = tr("Az oldal képe nem olvasható.");
        return page;
    }
    if (const QString problem = sizeProblem(pixGetWidth(image), pixGetHeight(image)); !problem.isEmpty()) {
        page.problem = problem;
        return page;
    }
    const int dpi = usableResolution(image);

    // Recognition works on gray (or 1-bit) pixels; colour carries nothing for the text.
    PixPtr working(pixGetDepth(image) == 1 ? pixClone(image) : pixConvertTo8(image, 0));
    if (!working) {
        page.problem = tr("Az oldal képe nem olvasható.");
        return page;
    }
    {
        PixPtr binary(pixGetDepth(working.get()) == 1 ? pixClone(working.get())
                                                      : pixConvertTo1(working.get(), 130));
        l_float32 angle = 0;
        l_float32 confidence = 0;
        if (binary && pixFindSkew(binary.get(), &angle, &confidence) == 0 &&
            std::fabs(angle) >= minimumSkewDegrees && confidence >= minimumSkewConfidence) {
            // Turned about the centre at the same size, so the text layer maps back by the angle alone.
            PixPtr straight(pixRotate(working.get(), angle * float(M_PI / 180.0), L_ROTATE_AREA_MAP,
                                      L_BRING_IN_WHITE, 0, 0));
            if (straight) {
                working = std::move(straight);
                page.deskewDegrees = angle;
            }
        }
    }
    pixSetResolution(working.get(), dpi, dpi);

    // Also the input image the text-layer renderer sizes its page from (the engine keeps a copy).
    m_api->SetImage(working.get());
    m_api->SetSourceResolution(dpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    monitor.cancel_this = const_cast<std::atomic_bool*>(stop);
    monitor.set_deadline_msecs(int32_t(m_timeLimit.count()));
    const int status = m_api->Recognize(&monitor);
    if (stop && stop->load()) {
        page.outcome = RecognizedPage::Outcome::Stopped;
        m_api->Clear();
        return page;
    }
    if (monitor.deadline_exceeded()) {
        page.problem = tr("Az oldal szövegfelismerése túllépte az időkorlátot (%1 másodperc).")
                           .arg((m_timeLimit.count() + 999) / 1000);
        m_api->Clear();
        return page;
    }
    if (status != 0) {
        page.problem = tr("Az oldal szövege nem ismerhető fel.");
        m_api->Clear();
        return page;
    }
    const std::unique_ptr<char[]> text(m_api->GetUTF8Text());
    page.text = text ? QString::fromUtf8(text.get()) : QString();
    page.textLayer = textLayer();
    m_api->Clear();
    if (page.textLayer.isEmpty()) {
        page.problem = tr("Az oldal szövegrétege nem készíthető el.");
        return page;
    }
    page.outcome = RecognizedPage::Outcome::Recognized;
    return page;
}

QByteArray PageRecognizer::textLayer()
{
    const QString base = m_scratch.filePath(QStringLiteral("layer"));
    const std::string baseName = QFile::encodeName(base).toStdString();
    {
        // The renderer writes base + ".pdf" and closes it when destroyed.
        tesseract::TessPDFRenderer renderer(baseName.c_str(), m_api->GetDatapath(), true);
        if (!renderer.happy() || !renderer.BeginDocument("") || !renderer.AddImage(m_api.get()) ||
            !renderer.EndDocument())
            return {};
    }
    QFile file(base + QStringLiteral(".pdf"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.readAll();
    file.close();
    file.remove();
    return bytes;
}

} // namespace ocr
