/*
 * Wraps one SANE device handle. It lists devices and options, opens and closes a device, pushes
 * ScanSettings onto the device's options and reads pages until the batch ends. The process-wide
 * SANE library is started by each session's constructor and stopped by its destructor through a
 * shared user count. Calls go in the order open, apply, acquire, close. apply records the
 * resolution in force, and acquire stamps it on every page. m_handleMutex guards the handle
 * between close on one thread and cancel on another. cancel also sets a flag that acquire checks
 * between pages and after each page's reads.
 */
#include "ScannerSession.h"

#include <QCoreApplication>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace scan {

namespace {

// Uses the context "scan::ScannerSession" for translated messages.
QString tr(const char* text)
{
    return QCoreApplication::translate("scan::ScannerSession", text);
}

// SANE is one library state per process: it starts with the first session and ends with the last.
std::mutex g_runtimeMutex;
int g_runtimeUsers = 0;
bool g_runtimeUp = false;

bool startRuntime()
{
    std::lock_guard lock(g_runtimeMutex);
    // Only the first user calls sane_init, and later users get the result it had. If init failed,
    // sessions made while any user remains stay unavailable.
    if (g_runtimeUsers++ == 0) {
        SANE_Int version = 0;
        g_runtimeUp = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    return g_runtimeUp;
}

void stopRuntime()
{
    std::lock_guard lock(g_runtimeMutex);
    // sane_exit runs only when the last user leaves and init had succeeded; the next first user
    // tries init again.
    if (--g_runtimeUsers == 0 && g_runtimeUp) {
        sane_exit();
        g_runtimeUp = false;
    }
}

QString statusText(SANE_Status status)
{
    // sane_strstatus gives the library's text for the status, converted from the local 8-bit
    // encoding.
    return QString::fromLocal8Bit(sane_strstatus(status));
}

SANE_Handle handleOf(void* handle)
{
    return static_cast<SANE_Handle>(handle);
}

QString wordText(const SANE_Option_Descriptor* d, SANE_Word word)
{
    // Fixed values are shown unfixed with up to 6 significant digits, such as 215.9 rather than
    // the raw word.
    if (d->type == SANE_TYPE_FIXED) return QString::number(SANE_UNFIX(word), 'g', 6);
    if (d->type == SANE_TYPE_BOOL) return word ? QStringLiteral("yes") : QStringLiteral("no");
    return QString::number(word);
}

QString unitText(SANE_Unit unit)
{
    switch (unit) {
    case SANE_UNIT_PIXEL:
        return QStringLiteral("pixel");
    case SANE_UNIT_BIT:
        return QStringLiteral("bit");
    case SANE_UNIT_MM:
        return QStringLiteral("mm");
    case SANE_UNIT_DPI:
        return QStringLiteral("dpi");
    case SANE_UNIT_PERCENT:
        return QStringLiteral("%");
    case SANE_UNIT_MICROSECOND:
        return QStringLiteral("µs");
    case SANE_UNIT_NONE:
        break;
    }
    return {};
}

// The value the device can take that is nearest to wanted (in the option's own representation).
SANE_Word nearestWord(const SANE_Option_Descriptor* d, SANE_Word wanted)
{
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* range = d->constraint.range;
        // Extremes such as the limits of SANE_Word end up at min or max, which is how apply asks
        // for the whole area.
        SANE_Word value = std::clamp(wanted, range->min, range->max);
        // Rounds to the nearest step from min. Range 50..1200 with step 25 and wanted 310 gives
        // (310 - 50 + 12) / 25 = 10 steps, so 300. The std::min keeps a step beyond max from being
        // chosen.
        if (range->quant > 0) {
            const SANE_Word steps = (value - range->min + range->quant / 2) / range->quant;
            value = std::min(range->max, range->min + steps * range->quant);
        }
        return value;
    }
    // Word lists hold their length in element 0. The closest entry wins, the first of two equally
    // close ones. Distances are taken in 64 bits, so extreme wanted values do not overflow.
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
        const SANE_Word* list = d->constraint.word_list;
        SANE_Word best = list[1];
        for (SANE_Int i = 1; i <= list[0]; ++i)
            if (std::llabs(qint64(list[i]) - wanted) < std::llabs(qint64(best) - wanted)) best = list[i];
        return best;
    }
    // Unconstrained options get the value as asked.
    return wanted;
}

QStringList stringList(const SANE_Option_Descriptor* d)
{
    QStringList result;
    // String lists end with a null pointer; any other constraint gives an empty list.
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
        for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
            result << QString::fromUtf8(*s);
    return result;
}

} // namespace

// m_available records whether the shared SANE start succeeded; devices and open refuse to work
// without it.
ScannerSession::ScannerSession() : m_available(startRuntime()) {}

ScannerSession::~ScannerSession()
{
    // The handle is closed before stopRuntime, because the handle must go before the library may
    // exit.
    close();
    stopRuntime();
}

QList<ScannerSession::Device> ScannerSession::devices()
{
    QList<Device> result;
    if (!m_available) return result;
    const SANE_Device** list = nullptr;
    // SANE_TRUE asks for local devices only. The names are copied into QStrings because the list
    // belongs to SANE.
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return result;
    for (; *list; ++list)
        result.append({QString::fromUtf8((*list)->name), QString::fromUtf8((*list)->vendor),
                       QString::fromUtf8((*list)->model)});
    return result;
}

QString ScannerSession::open(const QString& deviceName)
{
    // Any handle from an earlier open is closed first, so a session holds at most one device.
    close();
    if (!m_available) return tr("A szkenner kezelő nem indítható !!!");
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(deviceName.toUtf8().constData(), &handle);
    // The failure text is returned and also kept for message().
    if (status != SANE_STATUS_GOOD) return m_message = statusText(status);
    // The handle is stored under the lock, so cancel on another thread only ever uses it under the
    // same lock.
    std::lock_guard lock(m_handleMutex);
    m_handle = handle;
    return {};
}

void ScannerSession::close()
{
    std::lock_guard lock(m_handleMutex);
    if (!m_handle) return;
    // Runs under the lock, so cancel cannot use the handle while it is being closed.
    sane_close(handleOf(m_handle));
    m_handle = nullptr;
}

int ScannerSession::findOption(const char* name) const
{
    if (!m_handle) return -1;
    SANE_Int count = 0;
    // Option 0 holds the option count, which includes itself, so the search runs from 1.
    if (sane_control_option(handleOf(m_handle), 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
        SANE_STATUS_GOOD)
        return -1;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handleOf(m_handle), i);
        // Names must match exactly; the result is -1 when there is no handle, no count or no
        // match.
        if (d && d->name && std::strcmp(d->name, name) == 0) return i;
    }
    return -1;
}

namespace {

// Sets a one-word option to the device's nearest allowed value; returns the value in force after it.
SANE_Status setWord(SANE_Handle handle, int index, SANE_Word wanted, SANE_Word* inForce = nullptr)
{
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, index);
    // Inactive or read-only options report UNSUPPORTED, which callers may accept as nothing to do.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap))
        return SANE_STATUS_UNSUPPORTED;
    SANE_Word value = nearestWord(d, wanted);
    SANE_Status status = sane_control_option(handle, index, SANE_ACTION_SET_VALUE, &value, nullptr);
    if (status != SANE_STATUS_GOOD) return status;
    // Reads the value back because the device may still adjust what it was given.
    if (inForce) status = sane_control_option(handle, index, SANE_ACTION_GET_VALUE, inForce, nullptr);
    return status;
}

SANE_Status setString(SANE_Handle handle, int index, const QString& text)
{
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, index);
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap))
        return SANE_STATUS_UNSUPPORTED;
    QByteArray value = text.toUtf8();
    // The buffer must be at least the option's declared size, so the text is padded with NULs; a
    // longer text keeps its full length plus the terminator.
    value.resize(std::max<qsizetype>(d->size, value.size() + 1), '\0');
    return sane_control_option(handle, index, SANE_ACTION_SET_VALUE, value.data(), nullptr);
}

// The first entry of the list that any of the words occurs in, ignoring letter case.
QString entryWith(const QStringList& entries, const QStringList& words, const QStringList& without = {})
{
    for (const QString& entry : entries) {
        const auto has = [&entry](const QString& w) { return entry.contains(w, Qt::CaseInsensitive); };
        // Entries are tried in list order, and an entry containing a word from without is skipped
        // even if it has a wanted word.
        if (std::any_of(words.begin(), words.end(), has) && std::none_of(without.begin(), without.end(), has))
            return entry;
    }
    return {};
}

} // namespace

QString ScannerSession::apply(const ScanSettings& settings)
{
    if (!m_handle) return tr("A szkenner nincs megnyitva !!!");
    SANE_Handle handle = handleOf(m_handle);

    // Colour: the mode first, since it decides which depths the device offers.
    if (const int mode = findOption(SANE_NAME_SCAN_MODE); mode > 0) {
        const QStringList modes = stringList(sane_get_option_descriptor(handle, mode));
        QString wanted;
        int depth = 8;
        switch (settings.color) {
        case ScanSettings::Color::BlackWhite:
            // A device without a line-art mode falls back to gray and is asked for depth 1 below.
            wanted = entryWith(
                modes, {QStringLiteral("lineart"), QStringLiteral("binary"), QStringLiteral("black")});
            if (wanted.isEmpty()) wanted = entryWith(modes, {QStringLiteral("gray"), QStringLiteral("grey")});
            depth = 1;
            break;
        case ScanSettings::Color::Gray:
            wanted = entryWith(modes, {QStringLiteral("gray"), QStringLiteral("grey")});
            break;
        case ScanSettings::Color::Color:
            wanted = entryWith(modes, {QStringLiteral("color"), QStringLiteral("colour")});
            break;
        }
        // Stops before touching resolution, area or source when no mode entry matches the chosen
        // colour.
        if (wanted.isEmpty()) return tr("A szkenner nem ismeri a választott színmódot !!!");
        if (const SANE_Status status = setString(handle, mode, wanted); status != SANE_STATUS_GOOD)
            return statusText(status);
        if (const int depthOption = findOption(SANE_NAME_BIT_DEPTH); depthOption > 0) {
            const SANE_Status status = setWord(handle, depthOption, depth);
            // UNSUPPORTED means the depth option is inactive or read-only in this mode, which is
            // accepted. A depth the device lacks becomes its nearest allowed one.
            if (status != SANE_STATUS_GOOD && status != SANE_STATUS_UNSUPPORTED) return statusText(status);
        }
    }

    if (const int resolution = findOption(SANE_NAME_SCAN_RESOLUTION); resolution > 0) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, resolution);
        // Resolution may be a fixed-point option. The wanted dpi is converted to that form, and
        // the value in force is converted back and rounded, so 299.7 becomes 300.
        const bool fixed = d->type == SANE_TYPE_FIXED;
        SANE_Word inForce = 0;
        const SANE_Status status =
            setWord(handle, resolution, fixed ? SANE_FIX(settings.dpi) : settings.dpi, &inForce);
        if (status != SANE_STATUS_GOOD) return statusText(status);
        m_resolution = fixed ? int(std::lround(SANE_UNFIX(inForce))) : inForce;
    } else {
        // Without a resolution option, the requested dpi is assumed to be in force.
        m_resolution = settings.dpi;
    }

    // Scan area: millimetres, or pixels at the resolution in force for devices that count in pixels.
    const char* corners[4] = {SANE_NAME_SCAN_TL_X, SANE_NAME_SCAN_TL_Y, SANE_NAME_SCAN_BR_X,
                              SANE_NAME_SCAN_BR_Y};
    // Runs after the resolution is set, so pixel corners use the resolution actually in force.
    for (int corner = 0; corner < 4; ++corner) {
        const int index = findOption(corners[corner]);
        if (index <= 0) continue;
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, index);
        SANE_Word wanted = 0;
        if (!settings.areaMm) {
            // No size chosen: all the device can scan.
            wanted =
                corner < 2 ? std::numeric_limits<SANE_Word>::min() : std::numeric_limits<SANE_Word>::max();
        } else {
            const QRectF& area = *settings.areaMm;
            const double mm = corner == 0   ? area.left()
                              : corner == 1 ? area.top()
                              : corner == 2 ? area.right()
                                            : area.bottom();
            // In pixel units, 50.8 mm at 300 dpi gives 50.8 / 25.4 × 300 = 600. Integer millimetre
            // options are rounded, while fixed ones keep fractions.
            if (d->unit == SANE_UNIT_PIXEL)
                wanted = SANE_Word(std::lround(mm / 25.4 * std::max(1, m_resolution)));
            else
                wanted = d->type == SANE_TYPE_FIXED ? SANE_FIX(mm) : SANE_Word(std::lround(mm));
        }
        // setWord then fits the value to the corner's range and step.
        const SANE_Status status = setWord(handle, index, wanted);
        if (status != SANE_STATUS_GOOD && status != SANE_STATUS_UNSUPPORTED) return statusText(status);
    }

    if (const int source = findOption(SANE_NAME_SCAN_SOURCE); source > 0) {
        const QStringList sources = stringList(sane_get_option_descriptor(handle, source));
        const QStringList feederWords{QStringLiteral("adf"), QStringLiteral("feeder"),
                                      QStringLiteral("automatic")};
        QString wanted;
        if (settings.feeder) {
            // With duplex, the last entry naming both duplex and a feeder word is chosen.
            // Otherwise a feeder entry without duplex is taken, then any feeder entry.
            if (settings.duplex)
                for (const QString& entry : sources)
                    if (entry.contains(QStringLiteral("duplex"), Qt::CaseInsensitive) &&
                        !entryWith({entry}, feederWords).isEmpty())
                        wanted = entry;
            if (wanted.isEmpty()) wanted = entryWith(sources, feederWords, {QStringLiteral("duplex")});
            if (wanted.isEmpty()) wanted = entryWith(sources, feederWords);
            if (wanted.isEmpty()) return tr("Nincs lapadagoló a szkenneren !!!");
        } else {
            // For the flatbed, an entry named flatbed is taken, else the first entry unless it is
            // a feeder. If neither applies, the source is left as it is.
            wanted = entryWith(sources, {QStringLiteral("flatbed")});
            if (wanted.isEmpty() && !sources.isEmpty() && entryWith({sources.first()}, feederWords).isEmpty())
                wanted = sources.first();
        }
        if (!wanted.isEmpty())
            if (const SANE_Status status = setString(handle, source, wanted); status != SANE_STATUS_GOOD)
                return statusText(status);
    } else if (settings.feeder) {
        // A device with no source option is treated as having no feeder.
        return tr("Nincs lapadagoló a szkenneren !!!");
    }
    return {};
}

QString ScannerSession::setOption(const QString& name, const QString& value)
{
    const int index = findOption(name.toUtf8().constData());
    // Unknown names, and any name asked for with no device open, give this message.
    if (index <= 0) return tr("A szkennernek nincs ilyen beállítása: %1").arg(name);
    SANE_Handle handle = handleOf(m_handle);
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, index);
    SANE_Status status = SANE_STATUS_INVAL;
    switch (d->type) {
    case SANE_TYPE_BOOL: {
        const QString v = value.trimmed().toLower();
        // Only yes, true and 1, in any case, turn the option on; any other text turns it off.
        status = setWord(handle, index, v == u"yes" || v == u"true" || v == u"1" ? SANE_TRUE : SANE_FALSE);
        break;
    }
    case SANE_TYPE_INT:
        // Text that is not a number gives 0, which is then fitted to the option's constraint.
        status = setWord(handle, index, value.trimmed().toInt());
        break;
    case SANE_TYPE_FIXED:
        status = setWord(handle, index, SANE_FIX(value.trimmed().toDouble()));
        break;
    case SANE_TYPE_STRING:
        status = setString(handle, index, value);
        break;
    // Buttons, groups and other types are not set and report the text for SANE_STATUS_INVAL.
    default:
        break;
    }
    return status == SANE_STATUS_GOOD ? QString() : statusText(status);
}

QList<ScannerOption> ScannerSession::options()
{
    QList<ScannerOption> result;
    if (!m_handle) return result;
    SANE_Handle handle = handleOf(m_handle);
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return result;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        // Groups and nameless options are left out; an inactive option is still listed, without a
        // current value.
        if (!d || d->type == SANE_TYPE_GROUP || !d->name || !*d->name) continue;
        ScannerOption option;
        option.name = QString::fromUtf8(d->name);
        option.title = QString::fromUtf8(d->title ? d->title : d->name);
        option.unit = unitText(d->unit);
        option.active = SANE_OPTION_IS_ACTIVE(d->cap);
        // An INT or FIXED option larger than one word holds several values.
        option.array =
            (d->type == SANE_TYPE_INT || d->type == SANE_TYPE_FIXED) && d->size > SANE_Int(sizeof(SANE_Word));
        switch (d->constraint_type) {
        case SANE_CONSTRAINT_RANGE:
            option.allowed = ScannerOption::Allowed::Range;
            option.values << QStringLiteral("%1..%2 (%3)")
                                 .arg(wordText(d, d->constraint.range->min),
                                      wordText(d, d->constraint.range->max),
                                      wordText(d, d->constraint.range->quant));
            break;
        case SANE_CONSTRAINT_WORD_LIST:
            option.allowed = ScannerOption::Allowed::List;
            for (SANE_Int k = 1; k <= d->constraint.word_list[0]; ++k)
                option.values << wordText(d, d->constraint.word_list[k]);
            break;
        case SANE_CONSTRAINT_STRING_LIST:
            option.allowed = ScannerOption::Allowed::List;
            option.values = stringList(d);
            break;
        case SANE_CONSTRAINT_NONE:
            break;
        }
        if (option.active && d->type != SANE_TYPE_BUTTON && d->size > 0) {
            // d->size is in bytes. The zeroed buffer has room for it plus two spare words, so a
            // string that fills its size still ends in NUL.
            std::vector<SANE_Word> buffer(size_t(d->size) / sizeof(SANE_Word) + 2, 0);
            if (sane_control_option(handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) ==
                SANE_STATUS_GOOD) {
                if (d->type == SANE_TYPE_STRING) {
                    option.current = QString::fromUtf8(reinterpret_cast<const char*>(buffer.data()));
                } else {
                    QStringList words;
                    // Every word of the value is shown, so an array lists all of them separated by
                    // spaces.
                    for (size_t k = 0; k < size_t(d->size) / sizeof(SANE_Word); ++k)
                        words << wordText(d, buffer[k]);
                    option.current = words.join(QLatin1Char(' '));
                }
            }
        }
        result.append(option);
    }
    return result;
}

void ScannerSession::cancel()
{
    // The flag is set even when there is no handle, and acquire sees it at its next check.
    m_cancelled = true;
    std::lock_guard lock(m_handleMutex);
    // SANE allows this while another thread is blocked in sane_read: the read then ends.
    if (m_handle) sane_cancel(handleOf(m_handle));
}

namespace {

// 16-bit samples (the device's byte order) to 8 bits, in place; returns the new bytes per line.
int narrowSamples(QByteArray& bytes, int bytesPerLine, int lines)
{
    // Each 16-bit sample becomes its high 8 bits, so a 1200-byte row becomes 600 bytes. Rows are
    // rewritten from the front, and no output byte lies past the input it comes from, so nothing
    // unread is overwritten.
    const int newLine = bytesPerLine / 2;
    char* data = bytes.data();
    for (int y = 0; y < lines; ++y) {
        const auto* in = reinterpret_cast<const quint16*>(data + qsizetype(y) * bytesPerLine);
        auto* out = reinterpret_cast<unsigned char*>(data + qsizetype(y) * newLine);
        for (int x = 0; x < newLine; ++x) {
            quint16 sample = 0;
            // memcpy avoids a misaligned quint16 read; the sample is read in the machine's byte
            // order.
            std::memcpy(&sample, in + x, sizeof sample);
            out[x] = static_cast<unsigned char>(sample >> 8);
        }
    }
    bytes.resize(qsizetype(newLine) * lines);
    // squeeze gives back the freed half of the buffer.
    bytes.squeeze();
    return newLine;
}

} // namespace

ScannerSession::Outcome ScannerSession::acquire(bool feeder, const PageSink& onPage,
                                                const ProgressSink& onProgress)
{
    // Each call starts uncancelled and with no message.
    m_cancelled = false;
    m_message.clear();
    if (!m_handle) {
        m_message = tr("A szkenner nincs megnyitva !!!");
        return Outcome::Failed;
    }
    SANE_Handle handle = handleOf(m_handle);
    int pages = 0;
    Outcome outcome = Outcome::Done;
    for (;;) {
        if (m_cancelled) {
            outcome = Outcome::Cancelled;
            break;
        }
        SANE_Status status = sane_start(handle);
        // The feeder is empty. A feeder run without any page ends as NoDocuments; anything else
        // ends as Done.
        if (status == SANE_STATUS_NO_DOCS) {
            outcome = pages == 0 && feeder ? Outcome::NoDocuments : Outcome::Done;
            break;
        }
        // A cancel that arrived during sane_start ends the batch here, before any read.
        if (status == SANE_STATUS_CANCELLED || m_cancelled) {
            outcome = Outcome::Cancelled;
            break;
        }
        if (status != SANE_STATUS_GOOD) {
            m_message = statusText(status);
            outcome = Outcome::Failed;
            break;
        }
        SANE_Parameters parameters{};
        status = sane_get_parameters(handle, &parameters);
        if (status != SANE_STATUS_GOOD) {
            m_message = statusText(status);
            outcome = Outcome::Failed;
            break;
        }
        const bool gray = parameters.format == SANE_FRAME_GRAY;
        // Only single gray or RGB frames at depth 1, 8 or 16 are taken, and depth 1 only for gray.
        if ((!gray && parameters.format != SANE_FRAME_RGB) ||
            (parameters.depth != 1 && parameters.depth != 8 && parameters.depth != 16) ||
            (!gray && parameters.depth == 1) || parameters.bytes_per_line <= 0) {
            m_message = tr("A szkenner által küldött képformátum nem támogatott !!!");
            outcome = Outcome::Failed;
            break;
        }
        const int bytesPerLine = parameters.bytes_per_line;
        // Devices that do not know the length in advance (hand scanners) send -1: grow as it comes.
        const qint64 expected = parameters.lines > 0 ? qint64(bytesPerLine) * parameters.lines : 0;
        // An unknown length starts at 256 rows and doubles when full: a 2400-byte row gives 614400
        // bytes first.
        QByteArray bytes(expected > 0 ? expected : qint64(bytesPerLine) * 256, Qt::Uninitialized);
        qint64 received = 0;
        int shown = -1;
        for (;;) {
            // Also grows a buffer sized from the expected length if the device sends more than it
            // announced.
            if (received == bytes.size()) bytes.resize(bytes.size() * 2);
            SANE_Int length = 0;
            // Each read asks for at most 1 MiB.
            const SANE_Int room = SANE_Int(std::min<qint64>(bytes.size() - received, 1 << 20));
            status = sane_read(handle, reinterpret_cast<SANE_Byte*>(bytes.data() + received), room, &length);
            // EOF ends a complete page; any other non-GOOD status ends it early and is judged
            // below.
            if (status != SANE_STATUS_GOOD) break;
            received += length;
            if (onProgress && expected > 0) {
                // Percent of the announced size: 250000 of 1000000 bytes is 25. The callback fires
                // only when the percent changes.
                const int percent = int(received * 100 / expected);
                if (percent != shown) onProgress(shown = percent);
            }
        }
        // Some devices end a cancelled page as if it were complete.
        if (m_cancelled) status = SANE_STATUS_CANCELLED;
        if (status != SANE_STATUS_EOF) {
            // The page in flight is incomplete and dropped; the pages before it were delivered already.
            if (status == SANE_STATUS_CANCELLED || m_cancelled) {
                outcome = Outcome::Cancelled;
            } else {
                m_message = statusText(status);
                outcome = Outcome::Failed;
            }
            break;
        }
        // A partial last row is dropped: 10050 bytes at 1000 per row keep 10 rows.
        const int lines = int(received / bytesPerLine);
        bytes.resize(qint64(lines) * bytesPerLine);
        // A grown buffer gives back its unused capacity; a sized one is exact after the resize.
        if (expected <= 0) bytes.squeeze();
        int rowBytes = bytesPerLine;
        if (parameters.depth == 16) rowBytes = narrowSamples(bytes, bytesPerLine, lines);
        const ScanPage::Format format = !gray                   ? ScanPage::Format::Color
                                        : parameters.depth == 1 ? ScanPage::Format::Mono
                                                                : ScanPage::Format::Gray;
        // A page with no full row is not delivered but still counts as a page.
        if (lines > 0 && onPage)
            onPage(ScanPage(format, parameters.pixels_per_line, lines, rowBytes, std::move(bytes),
                            m_resolution));
        ++pages;
        // The flatbed gives one page; the feeder loops back to sane_start for the next sheet.
        if (!feeder) break;
    }
    // Ends the batch (and any page in flight) so the device is ready for the next scan.
    sane_cancel(handle);
    return outcome;
}

} // namespace scan
