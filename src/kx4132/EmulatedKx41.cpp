#include "kx4132/EmulatedKx41.h"

#include "kx4132/Extenso.h"
#include "platform/AppFolder.h"
#include "platform/FileRead.h"
#include "platform/FileWrite.h"
#include "platform/Text.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace kx4132 {

namespace {

const QString kMemoryFile = QStringLiteral("memoria.ini");
const QString kPaperFolder = QStringLiteral("papel");
const QString kLogFile = QStringLiteral("diario.log");
const QString kPaperMarkFile = QStringLiteral("papel.ini");
// The kinds of sheet a paper file holds, the end of its name.
const QString kCheckSheet = QStringLiteral("cheque");
const QString kTextSheet = QStringLiteral("texto");
const QByteArray kReportHeader = QByteArrayLiteral("[Relatorio]\n");
// The memory file is there but cannot be read: nothing is done with what is held.
const QString kMemoryUnread = QStringLiteral("memória não pôde ser lida");

// A sheet number has up to eighteen digits, so that the one after it still counts
// right: a longer run of digits is no sheet's number, and no sheet comes after the last.
constexpr qint64 kLastSheetNumber = 999'999'999'999'999'999;
const QString kSheetDigits = QStringLiteral("([0-9]{1,18})");

// The number a name in the paper folder takes, when it is of the form the printer
// gives a sheet; anything else there is the operator's. Any letter case, since FAT and
// exFAT take the spellings for one name; a name must end where the form does.
std::optional<qint64> sheetNumberOf(const QString& fileName) {
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(
            QStringLiteral("([0-9]{6,18})-(%1|%2)\\.txt").arg(kCheckSheet, kTextSheet)),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = form.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toLongLong();
}

// Six digits at least, as the folders written before hold them, so that they still
// sort by name up to 999999; more past it.
QString sheetName(qint64 number, const QString& kind) {
    return QStringLiteral("%1-%2.txt").arg(number, 6, 10, QLatin1Char('0')).arg(kind);
}

// The number of a report line as the printer writes it, from p to its line end: "N="
// and six fields, the last, a date, ending in a printable character (nothing a reader
// trims). Nothing when it is not such a line.
std::optional<qint64> reportLineNumber(const char* p, const char* end) {
    const char* digits = p;
    qint64 number = 0;
    while (p < end && *p >= '0' && *p <= '9' && number < (qint64(1) << 40))
        number = number * 10 + (*p++ - '0');
    if (p == digits || p == end || *p != '=') return std::nullopt;
    const unsigned char last = static_cast<unsigned char>(end[-1]);
    if (last <= ' ' || last >= 0x7F || std::count(p, end, '|') != 5) return std::nullopt;
    return number;
}

// Where each line of the report that begins at from starts, counted from there, when
// the report is as the printer writes it: lines numbered 1, 2... in order, each with
// its six fields and a line end, up to the end of the bytes. Nothing when it is not.
std::optional<QList<qint64>> reportLineStarts(const QByteArray& bytes, qsizetype from) {
    QList<qint64> starts;
    const char* data = bytes.constData() + from;
    const qint64 size = bytes.size() - from;
    qint64 at = 0;
    while (at < size) {
        const char* end = static_cast<const char*>(std::memchr(data + at, '\n', size_t(size - at)));
        if (!end || reportLineNumber(data + at, end) != starts.size() + 1) return std::nullopt;
        starts.append(at);
        at = end - data + 1;
    }
    return starts;
}

QString hexEscape(int code) {
    return QStringLiteral("\\x") + QString::number(code, 16).rightJustified(2, u'0').toUpper();
}

// Control characters, the backslash and any of extra as \xNN, so that a value
// stays on one line and its separators stay unambiguous.
QString escapeText(const QString& text, const QString& extra = QString()) {
    QString out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || c == u'\\' || extra.contains(c))
            out += hexEscape(u);
        else
            out += c;
    }
    return out;
}

QString unescapeText(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 3 < text.size() && text[i + 1] == u'x') {
            bool ok = false;
            const int code = text.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// An argument as the diary shows it: printable bytes as the printer reads them
// (code page 850), the rest as \xNN. Commands show every byte above 127 as \xNN.
QString logArg(const QByteArray& bytes, bool command = false) {
    QString out = QStringLiteral("\"");
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x20 || u == 0x7F || u == '"' || u == '\\' || (command && u >= 0x80))
            out += hexEscape(u);
        else
            out += platform::fromCp850(QByteArray(1, b));
    }
    return out + u'"';
}

// Bank codes are numbers of up to three digits, kept as three ("1" is "001").
std::optional<QString> bankCode(const QByteArray& code) {
    const QString t = QString::fromLatin1(code).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
    if (!digits.match(t).hasMatch()) return std::nullopt;
    return t.rightJustified(3, u'0');
}

// Thirteen three-digit positions joined by ",": L1..L5, C1..C8.
std::optional<QList<int>> layoutPositions(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^[0-9]{3}(,[0-9]{3}){12}$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    QList<int> positions;
    for (const QString& p : text.split(u','))
        positions << p.toInt();
    return positions;
}

// The date of a check: dd/mm/yy or dd/mm/yyyy, or the same as digits alone.
std::optional<QDate> checkDate(const QString& text) {
    static const QRegularExpression slashed(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$"));
    static const QRegularExpression plain(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{2}|[0-9]{4})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = slashed.match(t);
    if (!m.hasMatch()) m = plain.match(t);
    if (!m.hasMatch()) return std::nullopt;
    return platform::dateOfDigits(m.captured(1), m.captured(2), m.captured(3));
}

QString monthName(int month) {
    static const QStringList names = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro"),
    };
    return names.value(month - 1);
}

int lineWidth(int mode) {
    switch (mode) {
    case 1:
        return 136;
    case 2:
        return 96;
    default:
        return 80;
    }
}

// The two lines of words of a check: the first from its column to the edge, cut
// at a word, the rest on the second; each filled up to the edge with "*".
std::optional<std::pair<QString, QString>> wordsLines(const QString& words, int firstColumn,
                                                      int secondColumn) {
    const int room1 = EmulatedKx41::kFaceColumns + 1 - firstColumn;
    const int room2 = EmulatedKx41::kFaceColumns + 1 - secondColumn;
    const QStringList tokens = words.split(u' ', Qt::SkipEmptyParts);
    QString first;
    int used = 0;
    for (; used < tokens.size(); ++used) {
        const QString next = first.isEmpty() ? tokens[used] : first + u' ' + tokens[used];
        if (next.size() > room1) break;
        first = next;
    }
    const QString second = tokens.mid(used).join(u' ');
    if (second.size() > std::max(room2, 0)) return std::nullopt;
    auto filled = [](const QString& text, int room) {
        return room > text.size() ? text + QString(room - text.size(), u'*') : text;
    };
    return std::make_pair(filled(first, room1), filled(second, room2));
}

} // namespace

EmulatedKx41::EmulatedKx41(const QString& folder) : m_folder(QDir::cleanPath(folder)) {
    const QString env = qEnvironmentVariable("KX4132_FALHA");
    setFailing(env.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts));
    loadMemory();
}

EmulatedKx41::~EmulatedKx41() {
    // Paper that was being printed comes out when the printer goes away.
    if (m_held) {
        QString name;
        printDocument(*m_held, &name);
    }
}

QString EmulatedKx41::memoryPath() const {
    return m_folder + u'/' + kMemoryFile;
}
QString EmulatedKx41::paperFolder() const {
    return m_folder + u'/' + kPaperFolder;
}
QString EmulatedKx41::logPath() const {
    return m_folder + u'/' + kLogFile;
}
QString EmulatedKx41::paperMarkPath() const {
    return m_folder + u'/' + kPaperMarkFile;
}

bool EmulatedKx41::ensureFolder() const {
    return QDir().mkpath(paperFolder());
}

void EmulatedKx41::setFailing(const QStringList& operations) {
    m_failing.clear();
    for (const QString& op : operations)
        if (!op.trimmed().isEmpty()) m_failing << op.trimmed();
}

QStringList EmulatedKx41::failing() const {
    return m_failing;
}

std::optional<qint16> EmulatedKx41::forcedAnswer(const QString& operation) const {
    for (const QString& entry : m_failing) {
        const int eq = entry.indexOf(u'=');
        const QString name = eq < 0 ? entry : entry.left(eq).trimmed();
        if (name.compare(operation, Qt::CaseInsensitive) != 0) continue;
        if (eq >= 0) {
            bool ok = false;
            const int answer = entry.mid(eq + 1).trimmed().toInt(&ok);
            if (ok) return qint16(answer);
        }
        return operation == u"MontaValor" ? qint16(1) : qint16(0);
    }
    return std::nullopt;
}

std::optional<qint16> EmulatedKx41::refusal(const QString& call, const QString& operation) {
    if (!m_portOpen) return logged(call, 0, QStringLiteral("porta fechada"));
    if (const auto forced = forcedAnswer(operation))
        return logged(call, *forced, QStringLiteral("falha pedida"));
    return std::nullopt;
}

qint16 EmulatedKx41::storeMemory(const QString& call, const Memory& memory, const QString& note) {
    if (!saveMemory(memory)) return logged(call, 0, memoryNotStored());
    return logged(call, 1, note);
}

QString EmulatedKx41::memoryNotStored() const {
    return m_memoryUnreadable ? kMemoryUnread : QStringLiteral("memória não pôde ser gravada");
}

qint16 EmulatedKx41::logged(const QString& call, qint16 answer, const QString& note) {
    if (!QDir().mkpath(m_folder)) return answer;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u' ' +
                   call + QStringLiteral(" = ") + QString::number(answer);
    QStringList notes;
    if (!note.isEmpty()) notes << note;
    if (!m_untold.isEmpty()) notes << std::exchange(m_untold, QString());
    if (!notes.isEmpty()) line += QStringLiteral(" ; ") + notes.join(QStringLiteral("; "));
    // The answer stands whether or not the diary takes its line; a line that does not
    // go in whole is taken out again, so the next one starts a line of its own.
    platform::appendToFile(logPath(), (line + u'\n').toUtf8());
    return answer;
}

// ---------------------------------------------------------------- memory

EmulatedKx41::Memory EmulatedKx41::parseMemory(const QByteArray& bytes) {
    Memory memory;
    QString section;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const int eq = line.indexOf(u'=');
        if (eq < 0) continue;
        const QString key = line.left(eq);
        const QString raw = line.mid(eq + 1);
        const QString value = unescapeText(raw);
        if (section == u"Moeda" && key == u"Singular" && !value.isEmpty())
            memory.singular = value;
        else if (section == u"Moeda" && key == u"Plural" && !value.isEmpty())
            memory.plural = value;
        else if (section == u"Data" && key == u"Formato" && (value == u"1" || value == u"2" || value == u"4"))
            memory.dateDigits = value.toInt();
        else if (section == u"Bancos" && layoutPositions(value))
            memory.banks.insert(key, value);
        else if (section == u"Favorecidos")
            memory.payees.insert(key, value);
        else if (section == u"Relatorio") {
            const QStringList f = raw.split(u'|');
            if (f.size() == 6)
                memory.report.append(Report::line(
                    memory.report.size() + 1, {unescapeText(f[0]), unescapeText(f[1]), unescapeText(f[2]),
                                               unescapeText(f[3]), unescapeText(f[4]), unescapeText(f[5])}));
        }
    }
    return memory;
}

bool EmulatedKx41::loadMemory(bool whole) {
    const std::optional<platform::FileStamp> before = platform::fileStampOf(memoryPath());
    QFile file(memoryPath());
    const platform::Opening opening = platform::openRegularFileTelling(file);
    m_memoryStamp.reset();
    m_memorySeen.reset();
    // There but not to be read (refused, or no regular file): never taken as empty,
    // never written over.
    m_memoryUnreadable = opening == platform::Opening::Refused;
    if (m_memoryUnreadable) return false;
    if (opening == platform::Opening::Missing) {
        // Gone: what is held is all that is left, nothing for a printer never written.
        Report& report = m_memory.report;
        if (!report.whole()) {
            Report held;
            for (qsizetype i = report.earlier; i < report.size(); ++i)
                held.append(Report::line(held.size() + 1, report.entry(i)));
            report = std::move(held);
        }
        return true;
    }
    // The head (currency, date format, banks, payees) is read up to the report, and of
    // the report only its last line: a printer that has printed many checks starts as
    // quickly as a new one.
    QByteArray head;
    qsizetype header = -1;
    while (header < 0 && !whole) {
        const QByteArray chunk = file.read(64 * 1024);
        if (chunk.isEmpty()) break;
        const qsizetype from = std::max<qsizetype>(0, head.size() - kReportHeader.size());
        head += chunk;
        header = head.startsWith(kReportHeader) ? 0 : head.indexOf('\n' + kReportHeader, from);
        if (header > 0) ++header;
    }
    const qint64 size = before ? before->size : -1;
    const qint64 linesAt = header < 0 ? -1 : header + kReportHeader.size();
    std::optional<QByteArray> last;
    if (linesAt >= 0 && linesAt < size) {
        // The last line ends the file; it is looked for in a tail that doubles until
        // the line end before it is met.
        qint64 tailFrom = std::max<qint64>(linesAt, size - 4096);
        for (;;) {
            if (!file.seek(tailFrom)) break;
            const QByteArray tail = file.read(size - tailFrom);
            if (tail.size() != size - tailFrom || tail.size() < 2 || !tail.endsWith('\n')) break;
            const qsizetype previous = tail.lastIndexOf('\n', tail.size() - 2);
            if (previous >= 0 || tailFrom == linesAt) {
                last = tail.mid(previous + 1);
                break;
            }
            tailFrom = std::max<qint64>(linesAt, tailFrom - 2 * (size - tailFrom));
        }
    }
    // A read that fails part-way is no memory read.
    if (file.error() != QFileDevice::NoError) {
        m_memoryUnreadable = true;
        return false;
    }
    if (linesAt >= 0 && linesAt <= size && (linesAt == size || last)) {
        Memory memory = parseMemory(QByteArray::fromRawData(head.constData(), linesAt));
        const std::optional<qint64> number =
            last ? reportLineNumber(last->constData(), last->constData() + last->size() - 1) : 0;
        const qint64 lastAt = last ? size - last->size() : linesAt;
        // One line is the report's first, the only one there before it is no other.
        if (memory.report.isEmpty() && number && (*number > 1) == (lastAt > linesAt) &&
            *number - 1 <= lastAt - linesAt) {
            if (last) {
                memory.report.append(*last);
                memory.report.earlier = *number - 1;
                memory.report.textAt = lastAt - linesAt;
            }
            m_memory = std::move(memory);
            m_reportOffset = linesAt;
            // Lines are added to it or cut from it from now on, unless it changed while
            // it was read.
            const std::optional<platform::FileStamp> after = platform::fileStampOf(memoryPath());
            if (after == before) noteMemoryFile(after, true);
            return true;
        }
    }
    QByteArray bytes;
    if (file.seek(0)) bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_memoryUnreadable = true;
        return false;
    }
    loadWholeMemory(bytes, before);
    return true;
}

void EmulatedKx41::loadWholeMemory(const QByteArray& read, const std::optional<platform::FileStamp>& before) {
    QByteArray bytes = read;
    m_reportOffset = 0;
    const std::optional<platform::FileStamp> after = platform::fileStampOf(memoryPath());
    const bool unchanged = before && after == before && after->size == bytes.size();
    // A report as this printer writes it, last in the file, is kept as it stands and a
    // check is read only when asked for.
    qsizetype header = bytes.startsWith(kReportHeader) ? 0 : bytes.indexOf('\n' + kReportHeader);
    if (header > 0) ++header;
    if (header >= 0) {
        const qsizetype linesAt = header + kReportHeader.size();
        Memory memory = parseMemory(QByteArray::fromRawData(bytes.constData(), linesAt));
        std::optional<QList<qint64>> starts = reportLineStarts(bytes, linesAt);
        if (memory.report.isEmpty() && starts) {
            memory.report.text = std::move(bytes);
            memory.report.text.remove(0, linesAt);
            memory.report.starts = std::move(*starts);
            m_memory = std::move(memory);
            m_reportOffset = linesAt;
            if (unchanged) noteMemoryFile(after, true);
            return;
        }
    }
    // Any other shape is read line by line and written whole at the first change.
    m_memory = parseMemory(bytes);
    if (unchanged) noteMemoryFile(after, false);
}

void EmulatedKx41::noteMemoryFile(const std::optional<platform::FileStamp>& stamp, bool reportAsWritten) {
    m_memorySeen = stamp;
    m_memoryStamp = reportAsWritten ? stamp : std::nullopt;
    m_memoryUnreadable = false;
}

bool EmulatedKx41::refreshMemory() {
    if (!m_memoryUnreadable && m_memorySeen && platform::fileStampOf(memoryPath()) == m_memorySeen)
        return true;
    return loadMemory();
}

bool EmulatedKx41::holdWholeReport() {
    if (!refreshMemory()) return false;
    Report& report = m_memory.report;
    if (report.whole()) return true;
    if (memoryFileAsWritten()) {
        QFile file(memoryPath());
        if (platform::openRegularFile(file) && file.seek(m_reportOffset)) {
            const QByteArray earlier = file.read(report.textAt);
            const auto starts = earlier.size() == report.textAt ? reportLineStarts(earlier, 0) : std::nullopt;
            if (starts && starts->size() == report.earlier) {
                QList<qint64> all = *starts;
                for (qint64 start : std::as_const(report.starts))
                    all.append(report.textAt + start);
                report.text.prepend(earlier);
                report.starts = std::move(all);
                report.earlier = 0;
                report.textAt = 0;
                return true;
            }
        }
    }
    // Changed by someone else meanwhile: the memory as the file holds it now.
    return loadMemory(true);
}

std::optional<EmulatedKx41::Memory> EmulatedKx41::memoryToChange() {
    if (!holdWholeReport()) return std::nullopt;
    return m_memory;
}

bool EmulatedKx41::saveMemory(const Memory& memory) {
    if (!QDir().mkpath(m_folder)) return false;
    // Not written over while it cannot be read (another user's now, or refused), even
    // when it looks as this printer left it.
    QFile current(memoryPath());
    const platform::Opening opening = platform::openRegularFileTelling(current);
    bool readable = opening != platform::Opening::Refused;
    if (opening == platform::Opening::Opened) {
        current.read(1);
        readable = current.error() == QFileDevice::NoError;
        current.close();
    }
    if (!readable) {
        m_memoryUnreadable = true;
        m_memorySeen.reset();
        m_memoryStamp.reset();
        return false;
    }
    QString text = QStringLiteral("; Memória da impressora KX41\n[Moeda]\n");
    text += QStringLiteral("Singular=") + escapeText(memory.singular) + u'\n';
    text += QStringLiteral("Plural=") + escapeText(memory.plural) + u'\n';
    text += QStringLiteral("[Data]\n");
    if (memory.dateDigits) text += QStringLiteral("Formato=") + QString::number(memory.dateDigits) + u'\n';
    text += QStringLiteral("[Bancos]\n");
    for (auto it = memory.banks.cbegin(); it != memory.banks.cend(); ++it)
        text += it.key() + u'=' + it.value() + u'\n';
    text += QStringLiteral("[Favorecidos]\n");
    for (auto it = memory.payees.cbegin(); it != memory.payees.cend(); ++it)
        text += it.key() + u'=' + escapeText(it.value()) + u'\n';
    QByteArray bytes = text.toUtf8() + kReportHeader;
    // The report comes last, so that a check printed later is one line added at the end.
    const qint64 reportOffset = bytes.size();
    bytes += memory.report.text;
    // A write that fails leaves the old memory whole, and still the one this printer knows.
    if (platform::replaceFile(memoryPath(), bytes) != platform::FileWrite::Done) return false;
    m_memory = memory;
    m_reportOffset = reportOffset;
    noteMemoryFile(platform::fileStampOf(memoryPath()), true);
    return true;
}

QByteArray EmulatedKx41::Report::line(qsizetype number, const ReportEntry& e) {
    const QStringList fields = {e.paper, e.bank, e.amount, e.payee, e.city, e.date};
    QStringList escaped;
    for (const QString& f : fields)
        escaped << escapeText(f, QStringLiteral("|="));
    return (QString::number(number) + u'=' + escaped.join(u'|') + u'\n').toUtf8();
}

void EmulatedKx41::Report::append(const QByteArray& line) {
    starts.append(text.size());
    text += line;
}

void EmulatedKx41::Report::removeLast() {
    text.truncate(starts.takeLast());
}

EmulatedKx41::ReportEntry EmulatedKx41::Report::entry(qsizetype index) const {
    index -= earlier;
    const qint64 start = starts[index];
    const qint64 end = index + 1 < starts.size() ? starts[index + 1] : text.size();
    const QString line = QString::fromUtf8(text.sliced(start, end - start)).trimmed();
    const QStringList f = line.mid(line.indexOf(u'=') + 1).split(u'|');
    return {unescapeText(f.value(0)), unescapeText(f.value(1)), unescapeText(f.value(2)),
            unescapeText(f.value(3)), unescapeText(f.value(4)), unescapeText(f.value(5))};
}

bool EmulatedKx41::memoryFileAsWritten() const {
    return m_memoryStamp && platform::fileStampOf(memoryPath()) == m_memoryStamp;
}

bool EmulatedKx41::addReportEntry(const ReportEntry& entry) {
    // Only the new line is written; one that did not go in whole is taken out again.
    if (memoryFileAsWritten()) {
        const QByteArray line = Report::line(m_memory.report.size() + 1, entry);
        if (platform::appendToFile(memoryPath(), line) == platform::FileWrite::Done) {
            m_memory.report.append(line);
            noteMemoryFile(platform::fileStampOf(memoryPath()), true);
            return true;
        }
    }
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return false;
    memory->report.append(Report::line(memory->report.size() + 1, entry));
    return saveMemory(*memory);
}

bool EmulatedKx41::removeLastReportEntry() {
    Report& report = m_memory.report;
    if (memoryFileAsWritten() &&
        QFile::resize(memoryPath(), m_reportOffset + report.textAt + report.starts.last())) {
        report.removeLast();
        noteMemoryFile(platform::fileStampOf(memoryPath()), true);
        // The line before it is the last now: it is read with the rest.
        if (report.starts.isEmpty()) holdWholeReport();
        return true;
    }
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return false;
    memory->report.removeLast();
    return saveMemory(*memory);
}

QString EmulatedKx41::bankLayout(const QByteArray& code) const {
    const auto key = bankCode(code);
    return key ? m_memory.banks.value(*key) : QString();
}

QString EmulatedKx41::payee(const QString& slot) const {
    return m_memory.payees.value(slot);
}

QStringList EmulatedKx41::payeeSlots() const {
    return m_memory.payees.keys();
}

QStringList EmulatedKx41::reportEntries() {
    // When the file cannot be read, the lines held are all that is known.
    holdWholeReport();
    QStringList out;
    for (qsizetype i = m_memory.report.earlier; i < m_memory.report.size(); ++i) {
        const ReportEntry e = m_memory.report.entry(i);
        out << QStringList{e.paper, e.bank, e.amount, e.payee, e.city, e.date}.join(QStringLiteral(" | "));
    }
    return out;
}

// ---------------------------------------------------------------- paper

bool EmulatedKx41::sheetTaken(qint64 number) const {
    // Whatever stands under the name, a folder, a FIFO, a link even to nothing, takes
    // its number; the name itself is looked at, never where it leads. Only a name the
    // folder's reading takes for that number counts: past the last there is none.
    for (const QString& kind : {kCheckSheet, kTextSheet}) {
        const QString sheet = sheetName(number, kind);
        if (sheetNumberOf(sheet) != number) continue;
        struct stat st {};
        const QByteArray name = QFile::encodeName(paperFolder() + u'/' + sheet);
        if (::lstat(name.constData(), &st) == 0 || errno != ENOENT) return true;
    }
    return false;
}

qint64 EmulatedKx41::lastPaperNumber() {
    qint64 last = 0;
    // Every entry, of whatever kind, links to nothing too.
    for (QDirIterator it(paperFolder(),
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
         it.hasNext();) {
        it.next();
        // A sheet's hidden file that a killed print left (its twin, on a file system
        // of hard links) changed the folder, which is why it is read: it goes now. The
        // application's folder lock keeps any other run from writing here meanwhile.
        if (platform::isReplaceLeftover(it.fileName())) {
            platform::removeReplaceLeftover(it.filePath());
            continue;
        }
        if (const auto number = sheetNumberOf(it.fileName())) last = std::max(last, *number);
    }
    return last;
}

std::optional<EmulatedKx41::PaperMark> EmulatedKx41::storedPaperMark() const {
    QFile file(paperMarkPath());
    if (!platform::openRegularFile(file)) return std::nullopt;
    static const QRegularExpression sheet(QStringLiteral("^Folha=") + kSheetDigits + QStringLiteral("$"));
    static const QRegularExpression folder(
        QStringLiteral("^Pasta=([0-9]{1,20}),([0-9]{1,20}),([0-9]{1,19}),([0-9]{1,19})$"));
    std::optional<qint64> last;
    std::optional<platform::FileStamp> stamp;
    for (const QByteArray& line : file.read(1024).split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        if (const auto m = sheet.match(text); m.hasMatch()) last = m.captured(1).toLongLong();
        if (const auto m = folder.match(text); m.hasMatch()) {
            bool ok[4] = {};
            platform::FileStamp s;
            s.device = m.captured(1).toULongLong(&ok[0]);
            s.inode = m.captured(2).toULongLong(&ok[1]);
            s.size = m.captured(3).toLongLong(&ok[2]);
            s.modifiedNs = m.captured(4).toLongLong(&ok[3]);
            if (ok[0] && ok[1] && ok[2] && ok[3]) stamp = s;
        }
    }
    if (!last || !stamp) return std::nullopt;
    return PaperMark{*last, *stamp};
}

bool EmulatedKx41::knowLastSheet() {
    // Taken before the folder is read, so that nothing that comes meanwhile is missed;
    // the leftovers the reading removes change it, which the mark stored with the sheet,
    // taken afterwards, settles.
    const std::optional<platform::FileStamp> now = platform::folderStampOf(paperFolder());
    if (!now) return false;
    if (m_paper && m_paper->folder == *now) return true;
    // Another printer on the folder leaves its mark too; only a folder changed by hand
    // (a sheet copied in or thrown away) is read again, once.
    m_paper = storedPaperMark();
    if (m_paper && m_paper->folder == *now && (m_paper->last == 0 || sheetTaken(m_paper->last))) return true;
    m_paper = PaperMark{lastPaperNumber(), *now};
    return true;
}

void EmulatedKx41::markLastSheet(qint64 last) {
    const std::optional<platform::FileStamp> now = platform::folderStampOf(paperFolder());
    if (!now) {
        m_paper.reset();
        return;
    }
    m_paper = PaperMark{last, *now};
    const QByteArray text = QStringLiteral("; Última folha do papel, enquanto a pasta estiver como então\n"
                                           "Folha=%1\nPasta=%2,%3,%4,%5\n")
                                .arg(last)
                                .arg(now->device)
                                .arg(now->inode)
                                .arg(now->size)
                                .arg(now->modifiedNs)
                                .toUtf8();
    // Not kept, the folder is read again at the next start: slower, never wrong.
    if (platform::replaceFile(paperMarkPath(), text) != platform::FileWrite::Done)
        m_untold = QStringLiteral("última folha não pôde ser gravada em ") + kPaperMarkFile;
}

bool EmulatedKx41::writePaper(const QString& kind, const QStringList& lines, QString* fileName) {
    if (!ensureFolder() || !knowLastSheet()) return false;
    QString text;
    for (const QString& line : lines)
        text += platform::rtrimBlanks(line) + u'\n';
    // A sheet of the next number may have come meanwhile from another printer, or
    // anything else under its name: the folder is read again, and no name is written
    // over or through. Paper that cannot be written whole is not printed: no sheet is
    // left behind.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (sheetTaken(m_paper->last + 1)) m_paper->last = lastPaperNumber();
        if (m_paper->last >= kLastSheetNumber) break;
        const qint64 number = m_paper->last + 1;
        const QString name = sheetName(number, kind);
        const platform::FileWrite written =
            platform::writeNewFile(paperFolder() + u'/' + name, text.toUtf8());
        if (written == platform::FileWrite::Done) {
            markLastSheet(number);
            *fileName = name;
            return true;
        }
        if (written != platform::FileWrite::NotOpened || !sheetTaken(number)) break;
    }
    m_paperLost = true;
    return false;
}

bool EmulatedKx41::printDocument(const Document& doc, QString* fileName) {
    QStringList lines = doc.lines;
    if (!platform::rtrimBlanks(doc.current).isEmpty()) lines << doc.current;
    if (lines.isEmpty()) {
        fileName->clear();
        return true; // nothing reached the paper
    }
    return writePaper(kTextSheet, lines, fileName);
}

void EmulatedKx41::feed(Document& doc, const QByteArray& bytes, QStringList& notes) {
    const int width = lineWidth(m_mode);
    auto endLine = [&doc] {
        doc.lines << doc.current;
        doc.current.clear();
        doc.column = 0;
    };
    for (int i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            if (i + 1 >= bytes.size()) break;
            const unsigned char op = static_cast<unsigned char>(bytes[++i]);
            if (op == '@') {
                m_inverted = false;
                notes << QStringLiteral("ESC @: impressora reiniciada");
            } else if (op == 'I') {
                m_inverted = !m_inverted;
                notes << (m_inverted ? QStringLiteral("ESC I: impressão invertida ligada")
                                     : QStringLiteral("ESC I: impressão invertida desligada"));
            } else if (op == 0xAF) {
                // A configuration command runs up to its CR; it prints nothing.
                while (i + 1 < bytes.size() && bytes[i + 1] != '\r')
                    ++i;
                if (i + 1 < bytes.size()) ++i;
                notes << QStringLiteral("comando ESC \\xAF no texto ignorado");
            } else {
                notes << QStringLiteral("ESC %1 ignorado").arg(hexEscape(op));
            }
            continue;
        }
        if (b == '\n') {
            endLine();
            continue;
        }
        if (b == '\r') {
            doc.column = 0;
            continue;
        }
        if (b < 0x20 || b == 0x7F) continue;
        if (doc.column >= width) endLine();
        const QChar glyph = platform::fromCp850(QByteArray(1, char(b)))[0];
        // After a lone CR the head prints over the line: a blank leaves what is there.
        if (doc.column < doc.current.size()) {
            if (glyph != u' ') doc.current[doc.column] = glyph;
        } else {
            doc.current += glyph;
        }
        ++doc.column;
    }
}

// ---------------------------------------------------------------- operations

qint16 EmulatedKx41::IniciaPorta(const QByteArray& porta) {
    const QString call = QStringLiteral("IniciaPorta(%1)").arg(logArg(porta));
    if (const auto forced = forcedAnswer(QStringLiteral("IniciaPorta")))
        return logged(call, *forced, QStringLiteral("falha pedida"));
    static const QRegularExpression ports(QStringLiteral("^COM[1-4]$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!ports.match(QString::fromLatin1(porta)).hasMatch())
        return logged(call, 0, QStringLiteral("porta desconhecida"));
    m_portOpen = true;
    m_paperLost = false;
    return logged(call, 1);
}

qint16 EmulatedKx41::FechaPorta() {
    const QString call = QStringLiteral("FechaPorta()");
    if (!m_portOpen) return logged(call, 0, QStringLiteral("porta fechada"));
    m_portOpen = false;
    if (const auto forced = forcedAnswer(QStringLiteral("FechaPorta"))) {
        // The link broke off: a document still held never reaches the paper.
        const bool lost = m_held.has_value();
        m_held.reset();
        return logged(call, *forced,
                      lost ? QStringLiteral("falha pedida; documento retido perdido")
                           : QStringLiteral("falha pedida"));
    }
    QString note;
    if (m_held) {
        QString name;
        const bool ok = printDocument(*m_held, &name);
        m_held.reset();
        if (!ok) return logged(call, 0, QStringLiteral("documento retido não pôde ser gravado"));
        if (!name.isEmpty()) note = QStringLiteral("documento retido impresso em ") + name;
    }
    if (std::exchange(m_paperLost, false))
        return logged(call, 0, QStringLiteral("um documento do ciclo não pôde ser gravado"));
    return logged(call, 1, note);
}

qint16 EmulatedKx41::TravaDoc(qint16 trava) {
    const QString call = QStringLiteral("TravaDoc(%1)").arg(trava);
    if (const auto refused = refusal(call, QStringLiteral("TravaDoc"))) return *refused;
    if (trava == 1) {
        if (!m_held) m_held = Document();
        return logged(call, 1);
    }
    if (trava != 0) return logged(call, 0, QStringLiteral("valor desconhecido"));
    if (!m_held) return logged(call, 1, QStringLiteral("nenhum documento retido"));
    QString name;
    const bool ok = printDocument(*m_held, &name);
    m_held.reset();
    if (!ok) return logged(call, 0, QStringLiteral("papel não pôde ser gravado"));
    return logged(call, 1,
                  name.isEmpty() ? QStringLiteral("documento vazio") : QStringLiteral("impresso em ") + name);
}

qint16 EmulatedKx41::FormataTX(const QByteArray& texto, qint16 modo, qint16 a, qint16 b, qint16 flag,
                               qint16 c) {
    const QString call = QStringLiteral("FormataTX(%1, %2, %3, %4, %5, %6)")
                             .arg(logArg(texto))
                             .arg(modo)
                             .arg(a)
                             .arg(b)
                             .arg(flag)
                             .arg(c);
    if (const auto refused = refusal(call, QStringLiteral("FormataTX"))) return *refused;
    if (modo < 1 || modo > 3) return logged(call, 0, QStringLiteral("modo desconhecido"));
    m_mode = modo;
    return sendText(call, texto);
}

qint16 EmulatedKx41::NorvalisTX(const QByteArray& comando) {
    const QString call = QStringLiteral("NorvalisTX(%1)").arg(logArg(comando));
    if (const auto refused = refusal(call, QStringLiteral("NorvalisTX"))) return *refused;
    return sendText(call, comando);
}

// Text goes into the held document, or is printed at once as a document of its own.
qint16 EmulatedKx41::sendText(const QString& call, const QByteArray& bytes) {
    QStringList notes;
    if (m_held) {
        feed(*m_held, bytes, notes);
        return logged(call, 1, notes.join(QStringLiteral("; ")));
    }
    Document doc;
    feed(doc, bytes, notes);
    QString name;
    if (!printDocument(doc, &name)) return logged(call, 0, QStringLiteral("papel não pôde ser gravado"));
    if (!name.isEmpty()) notes << QStringLiteral("impresso em ") + name;
    return logged(call, 1, notes.join(QStringLiteral("; ")));
}

qint16 EmulatedKx41::ComandoTX(const QByteArray& comando, qint16 tamanho) {
    const QString call = QStringLiteral("ComandoTX(%1, %2)").arg(logArg(comando, true)).arg(tamanho);
    if (const auto refused = refusal(call, QStringLiteral("ComandoTX"))) return *refused;
    if (tamanho < 0 || tamanho > comando.size())
        return logged(call, 0, QStringLiteral("tamanho maior que o comando"));
    const QByteArray bytes = comando.left(tamanho);
    const bool dateFormat = bytes.size() == 5 && bytes[0] == '\x1B' && bytes[1] == '\xAF' &&
                            bytes[2] == 'D' && (bytes[3] == '1' || bytes[3] == '2' || bytes[3] == '4') &&
                            bytes[4] == '\r';
    if (!dateFormat) return logged(call, 1, QStringLiteral("comando ignorado"));
    const int digits = bytes[3] - '0';
    const QString note = QStringLiteral("ano com %1 dígito(s)").arg(digits);
    // Sent again at every start: a format the memory file holds already is not written.
    if (digits == m_memory.dateDigits && memoryFileAsWritten()) return logged(call, 1, note);
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return logged(call, 0, kMemoryUnread);
    memory->dateDigits = digits;
    return storeMemory(call, *memory, note);
}

qint16 EmulatedKx41::ImprimeCheque(const QByteArray& banco, const QByteArray& valor,
                                   const QByteArray& favorecido, const QByteArray& cidade,
                                   const QByteArray& data, const QByteArray& sexto) {
    const QString call = QStringLiteral("ImprimeCheque(%1, %2, %3, %4, %5, %6)")
                             .arg(logArg(banco), logArg(valor), logArg(favorecido), logArg(cidade),
                                  logArg(data), logArg(sexto));
    if (const auto refused = refusal(call, QStringLiteral("ImprimeCheque"))) return *refused;

    const auto code = bankCode(banco);
    if (!code) return logged(call, 0, QStringLiteral("banco inválido"));
    const auto cents = platform::parseAmountCents(QString::fromLatin1(valor));
    if (!cents || *cents < 0 || *cents > kMaxAmountCents)
        return logged(call, 0, QStringLiteral("valor ilegível"));
    const auto date = checkDate(QString::fromLatin1(data));
    if (!date) return logged(call, 0, QStringLiteral("data ilegível"));
    // Printed with the layout, currency and date format the memory file holds now.
    if (!refreshMemory()) return logged(call, 0, kMemoryUnread);

    const bool factory = !m_memory.banks.contains(*code);
    const QString layoutText = factory ? QString::fromLatin1(kFactoryLayout) : m_memory.banks.value(*code);
    const QList<int> p = *layoutPositions(layoutText);
    const int L1 = p[0], L2 = p[1], L3 = p[2], L4 = p[3], L5 = p[4];
    const int C1 = p[5], C2 = p[6], C3 = p[7], C4 = p[8], C5 = p[9], C6 = p[10], C7 = p[11], C8 = p[12];

    const QString words = amountInWords(*cents, m_memory.singular, m_memory.plural);
    const auto wordLines = wordsLines(words, C2, C3);
    if (!wordLines) return logged(call, 0, QStringLiteral("extenso não cabe em duas linhas"));

    QStringList face(kFaceLines, QString(kFaceColumns, u' '));
    // Whatever falls outside the 120 x 22 page is cut.
    auto put = [&face](int line, int column, const QString& text) {
        if (line < 1 || line > kFaceLines) return;
        for (int k = 0; k < text.size(); ++k) {
            const int c = column + k;
            if (c >= 1 && c <= kFaceColumns) face[line - 1][c - 1] = text[k];
        }
    };
    QString year = QString::number(date->year());
    const int digits = m_memory.dateDigits ? m_memory.dateDigits : 4;
    year = year.right(digits);

    const QString amount = platform::formatCents(*cents, QStringLiteral("###,##0.00"));
    const QString payee = platform::fromCp850(favorecido);
    const QString city = platform::fromCp850(cidade);
    put(L1, C1, amount);
    put(L2, C2, wordLines->first);
    put(L3, C3, wordLines->second);
    put(L4, C4, payee);
    put(L5, C5, city);
    put(L5, C5 + C6, QStringLiteral("%1").arg(date->day(), 2, 10, QLatin1Char('0')));
    put(L5, C5 + C7, monthName(date->month()));
    put(L5, C5 + C8, year);
    for (const ExtraField& f : std::as_const(m_extraFields))
        put(f.line, f.column, platform::fromCp850(f.text));

    QString name;
    if (!writePaper(kCheckSheet, face, &name))
        return logged(call, 0, QStringLiteral("papel não pôde ser gravado"));
    if (!addReportEntry({name, *code, amount, payee, city, date->toString(QStringLiteral("dd/MM/yyyy"))})) {
        // Not printed: the sheet and its number go back. A memory that could not be read
        // refused the check, which is all that is told; one not written lost it on paper.
        const bool takenBack = QFile::remove(paperFolder() + u'/' + name);
        if (takenBack && m_paper) markLastSheet(m_paper->last - 1);
        if (!takenBack || !m_memoryUnreadable) m_paperLost = true;
        return logged(call, 0, memoryNotStored());
    }
    m_extraFields.clear();
    return logged(call, 1,
                  QStringLiteral("impresso em %1%2")
                      .arg(name, factory ? QStringLiteral(" com o layout de fábrica") : QString()));
}

qint16 EmulatedKx41::ImprimeCampoX(qint16 campo, qint16 linha, qint16 coluna, const QByteArray& texto) {
    const QString call =
        QStringLiteral("ImprimeCampoX(%1, %2, %3, %4)").arg(campo).arg(linha).arg(coluna).arg(logArg(texto));
    if (const auto forced = forcedAnswer(QStringLiteral("ImprimeCampoX")))
        return logged(call, *forced, QStringLiteral("falha pedida"));
    if (campo < 1 || campo > 3) return logged(call, 0, QStringLiteral("campo desconhecido"));
    m_extraFields.insert(campo, {linha, coluna, texto});
    return logged(call, 1);
}

qint16 EmulatedKx41::IncluiBanco(const QByteArray& banco, const QByteArray& posicoes) {
    const QString call = QStringLiteral("IncluiBanco(%1, %2)").arg(logArg(banco), logArg(posicoes));
    if (const auto refused = refusal(call, QStringLiteral("IncluiBanco"))) return *refused;
    const auto code = bankCode(banco);
    if (!code) return logged(call, 0, QStringLiteral("banco inválido"));
    const QString layout = QString::fromLatin1(posicoes);
    if (!layoutPositions(layout)) return logged(call, 0, QStringLiteral("posições inválidas"));
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return logged(call, 0, kMemoryUnread);
    memory->banks.insert(*code, layout);
    return storeMemory(call, *memory);
}

qint16 EmulatedKx41::IncluiFavorecido(const QByteArray& slot, const QByteArray& nome) {
    const QString call = QStringLiteral("IncluiFavorecido(%1, %2)").arg(logArg(slot), logArg(nome));
    if (const auto refused = refusal(call, QStringLiteral("IncluiFavorecido"))) return *refused;
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    if (!twoDigits.match(QString::fromLatin1(slot)).hasMatch())
        return logged(call, 0, QStringLiteral("posição inválida"));
    if (nome.trimmed().isEmpty()) return logged(call, 0, QStringLiteral("nome vazio"));
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return logged(call, 0, kMemoryUnread);
    memory->payees.insert(QString::fromLatin1(slot), platform::fromCp850(nome));
    return storeMemory(call, *memory);
}

qint16 EmulatedKx41::ExcluiFavorecido(const QByteArray& slot) {
    const QString call = QStringLiteral("ExcluiFavorecido(%1)").arg(logArg(slot));
    if (const auto refused = refusal(call, QStringLiteral("ExcluiFavorecido"))) return *refused;
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    const QString key = QString::fromLatin1(slot);
    if (key != u"*" && !twoDigits.match(key).hasMatch())
        return logged(call, 0, QStringLiteral("posição inválida"));
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return logged(call, 0, kMemoryUnread);
    if (key == u"*")
        memory->payees.clear();
    else
        memory->payees.remove(key);
    return storeMemory(call, *memory);
}

qint16 EmulatedKx41::CancelaRel(const QByteArray& qual) {
    const QString call = QStringLiteral("CancelaRel(%1)").arg(logArg(qual));
    if (const auto refused = refusal(call, QStringLiteral("CancelaRel"))) return *refused;
    if (qual != "*" && qual != "U" && qual != "u")
        return logged(call, 0, QStringLiteral("opção desconhecida"));
    if (!refreshMemory()) return logged(call, 0, kMemoryUnread);
    if (qual == "U" || qual == "u") {
        // Nothing to drop is no failure, as for "*": the operator would be told of one.
        if (m_memory.report.isEmpty()) return logged(call, 1, QStringLiteral("relatório vazio"));
        if (!removeLastReportEntry()) return logged(call, 0, memoryNotStored());
        return logged(call, 1);
    }
    Memory memory = m_memory;
    memory.report = Report(); // nothing of it need be read
    return storeMemory(call, memory);
}

qint16 EmulatedKx41::AlteraMoeda(const QByteArray& singular, const QByteArray& plural) {
    const QString call = QStringLiteral("AlteraMoeda(%1, %2)").arg(logArg(singular), logArg(plural));
    if (const auto refused = refusal(call, QStringLiteral("AlteraMoeda"))) return *refused;
    // An empty name would leave the amount in words without its currency.
    if (singular.trimmed().isEmpty() || plural.trimmed().isEmpty())
        return logged(call, 0, QStringLiteral("nome de moeda vazio"));
    std::optional<Memory> memory = memoryToChange();
    if (!memory) return logged(call, 0, kMemoryUnread);
    memory->singular = platform::fromCp850(singular).trimmed();
    memory->plural = platform::fromCp850(plural).trimmed();
    return storeMemory(call, *memory);
}

qint16 EmulatedKx41::MontaValor(const QByteArray& valor, const QByteArray& singular,
                                const QByteArray& plural) {
    const QString call =
        QStringLiteral("MontaValor(%1, %2, %3)").arg(logArg(valor), logArg(singular), logArg(plural));
    if (const auto forced = forcedAnswer(QStringLiteral("MontaValor")))
        return logged(call, *forced, QStringLiteral("falha pedida"));
    // Digits, a comma and two decimals, as "####0.00" writes them.
    static const QRegularExpression plain(QStringLiteral("^([0-9]+),([0-9]{2})$"));
    const QString text = QString::fromLatin1(valor);
    const auto m = plain.match(text);
    if (!m.hasMatch() || singular.trimmed().isEmpty() || plural.trimmed().isEmpty())
        return logged(call, 1, QStringLiteral("valores inválidos"));
    QString whole = m.captured(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.size() > 10) return logged(call, 1, QStringLiteral("valor acima do máximo"));
    const qint64 cents = whole.toLongLong() * 100 + m.captured(2).toInt();
    if (cents > kMaxAmountCents) return logged(call, 1, QStringLiteral("valor acima do máximo"));

    const QString words = amountInWords(cents, platform::fromCp1252(singular).trimmed(),
                                        platform::fromCp1252(plural).trimmed());
    const QByteArray bytes = platform::toCp1252(words + u'.');
    // By its name; the folder is read only when that name cannot be written, for the
    // file under another letter case in a folder that takes no new file. The caller
    // reads it back at once: it need not wait for the disk.
    const platform::Replacing how{.inPlaceWhenRefused = true, .durable = false};
    const QString named = QDir::currentPath() + QStringLiteral("/Extenso.ret");
    QString path = named;
    auto written = platform::replaceFile(path, bytes, how);
    if (written == platform::FileWrite::NotOpened) {
        path = platform::findFileNoCase(QDir::currentPath(), QStringLiteral("Extenso.ret"));
        if (path != named) written = platform::replaceFile(path, bytes, how);
    }
    if (written == platform::FileWrite::NotOpened)
        return logged(call, 2, QStringLiteral("não foi possível abrir ") + path);
    if (written == platform::FileWrite::NotWritten)
        return logged(call, 2, QStringLiteral("não foi possível gravar ") + path);
    return logged(call, 0, escapeText(words + u'.'));
}

} // namespace kx4132
