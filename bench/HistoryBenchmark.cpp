// The history window over a large log against an anchor that does the least the window
// must (the same lines read, sorted and shown in a plain list): opening it, a filter and
// the whole log listed again, each against the anchor doing the same; and cancelling
// checks of a million listed against the window's own opening. Every measurement runs
// in a fresh process (Samples.h), the two of a pair in turn.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Samples.h"
#include "foundation/Globals.h"
#include "history/ExcluiRel.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"
#include "history/Reports.h"
#include "platform/FileDialog.h"
#include "platform/FileIdentity.h"

#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Opened as the main window's button opens it.
Relato* openHistory() {
    Relato* relato = platform::Forms::show<Relato>();
    return relato && BancoAusente == 0 ? relato : nullptr;
}

// Closed as the operator closes them, so that what they hold is let go.
void closeWindows() {
    platform::Forms::unloadAll();
    settle();
}

// The anchor's own history line of a row, written plainly field by field: each field
// decoded from SQLite's UTF-8 and put left or right in its columns, cut to fit them.
// The columns are the history's: "C |" or "  |", NRCH right in 12, " | ", Banco in 3,
// " | ", V_CH as "#,###,###,##0.00" right in 16, " | ", Data in 8, " | ", Favor in 74
// and Index right in 10; 138 characters.
class AnchorLines {
public:
    // The row's columns StCancel, NRCH, Banco, V_CH, Data, Favor and Index, in order.
    QString line(sqlite3_stmt* st) {
        QString line;
        line.reserve(138);
        line += field(st, 0) == u"C" ? u"C |" : u"  |";
        putRight(line, field(st, 1), 12);
        line += u" | ";
        putLeft(line, field(st, 2), 3);
        line += u" | ";
        putRight(line, amount(field(st, 3)), 16);
        line += u" | ";
        putLeft(line, field(st, 4), 8);
        line += u" | ";
        putLeft(line, field(st, 5), 74);
        putRight(line, field(st, 6), 10);
        return line;
    }

private:
    // Valid until the next field is read. A leading U+FEFF is a character of the field.
    QStringView field(sqlite3_stmt* st, int c) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int size = sqlite3_column_bytes(st, c);
        m_text.resize(size);
        const QChar* end = m_utf8.appendToBuffer(m_text.data(), QByteArrayView(bytes, size));
        return QStringView(m_text.data(), end - m_text.data());
    }

    static void putLeft(QString& line, QStringView text, qsizetype width) {
        line += text.left(width);
        line.resize(line.size() + width - std::min(text.size(), width), u' ');
    }

    static void putRight(QString& line, QStringView text, qsizetype width) {
        line.resize(line.size() + width - std::min(text.size(), width), u' ');
        line += text.right(width);
    }

    // V_CH as the history shows it: digits with dots between thousands and a decimal
    // comma, a sign and blanks around, rounded to cents (half up at the third decimal); 16 "*" when wider
    // than its columns, nothing when it does not read as an amount.
    QStringView amount(QStringView text) {
        auto digit = [&text](qsizetype i) {
            return text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1;
        };
        text = text.trimmed();
        qsizetype i = 0;
        bool negative = false;
        if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
            negative = text[i++] == u'-';
            while (i < text.size() && text[i] == u' ')
                ++i;
        }
        qint64 whole = 0;
        int wholeDigits = 0;
        bool any = false;
        // A dot stands between thousands, never at the end nor before the comma.
        auto separator = [&text](qsizetype i) {
            return text[i] == u'.' && i + 1 < text.size() && text[i + 1] != u',';
        };
        for (; i < text.size() && (digit(i) >= 0 || separator(i)); ++i) {
            if (separator(i)) continue;
            any = true;
            whole = whole * 10 + digit(i);
            if (whole != 0 && ++wholeDigits > 15) return {};
        }
        qint64 cents = whole * 100;
        if (i < text.size() && text[i] == u',') {
            for (int place = 0; ++i < text.size() && digit(i) >= 0; ++place) {
                any = true;
                if (place == 0) cents += 10 * digit(i);
                if (place == 1) cents += digit(i);
                if (place == 2 && digit(i) >= 5) cents += 1;
            }
        }
        if (i != text.size() || !any) return {};
        // Written from its last figure back.
        qsizetype at = std::size(m_amount);
        auto put = [&](char16_t c) { m_amount[--at] = c; };
        put(u'0' + cents % 10);
        put(u'0' + cents / 10 % 10);
        put(u',');
        qint64 figures = cents / 100;
        for (int n = 0; n == 0 || figures != 0; ++n, figures /= 10) {
            if (n > 0 && n % 3 == 0) put(u'.');
            put(u'0' + figures % 10);
        }
        if (negative && cents != 0) put(u'-');
        const qsizetype size = std::size(m_amount) - at;
        if (size > 16) return u"****************";
        return QStringView(m_amount + at, size);
    }

    QStringDecoder m_utf8{QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    QVarLengthArray<QChar, 256> m_text;
    char16_t m_amount[32];
};

// Two keys compared by their UTF-16 units, a key marked lower read with A-Z lowered.
int compareKeys(QStringView a, bool lowerA, QStringView b, bool lowerB) {
    auto unit = [](QStringView s, qsizetype i, bool lower) {
        const char16_t c = s[i].unicode();
        return lower && c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = unit(a, i, lowerA), y = unit(b, i, lowerB);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The history's order, by the keys the window sorts by: a line's letters folded and
// without their accents, then folded, then the line exactly. An ASCII line (nearly
// every one) is both its keys read with A-Z lowered, told once per line; any other's
// keys are worked out once.
void sortPlainly(QStringList& lines) {
    struct Keys {
        QString base;
        QString folded;
    };
    struct Entry {
        int line;
        bool ascii;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(lines.size()));
    QHash<int, Keys> others;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const bool ascii =
            std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() < 0x80; });
        entries.push_back({i, ascii});
        if (ascii) continue;
        const QString folded = line.normalized(QString::NormalizationForm_C).toCaseFolded();
        QString base = folded.normalized(QString::NormalizationForm_D);
        base.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
        others.insert(i, {base, folded});
    }
    const QStringList& text = lines;
    auto base = [&](const Entry& e) -> QStringView {
        return e.ascii ? text[e.line] : others.constFind(e.line)->base;
    };
    auto folded = [&](const Entry& e) -> QStringView {
        return e.ascii ? text[e.line] : others.constFind(e.line)->folded;
    };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (const int c = compareKeys(base(a), a.ascii, base(b), b.ascii)) return c < 0;
        if (const int c = compareKeys(folded(a), a.ascii, folded(b), b.ascii)) return c < 0;
        return text[a.line] < text[b.line];
    });
    QStringList sorted;
    sorted.reserve(lines.size());
    for (const Entry& e : entries)
        sorted.append(std::move(lines[e.line]));
    lines = std::move(sorted);
}

// The anchor: a plain Qt program over the same database, which reads the rows a
// selection gives with the SQLite C API into the same lines, sorts them in the
// history's order and shows them in a list widget, anew for each selection.
class AnchorList : public QListWidget {
public:
    explicit AnchorList(const QString& file) {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        setUniformItemSizes(true);
    }
    ~AnchorList() override { sqlite3_close(m_db); }

    // Lists the rows that the condition (plain SQL, its values bound in order) selects.
    bool list(const QByteArray& where = QByteArray(), const QVariantList& values = {}) {
        const QByteArray sql = "SELECT StCancel, NRCH, Banco, V_CH, Data, Favor, \"Index\" FROM Log " +
                               where + " ORDER BY rowid";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return false;
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].typeId() == QMetaType::Double) {
                sqlite3_bind_double(st, i + 1, values[i].toDouble());
            } else {
                const QByteArray text = values[i].toString().toUtf8();
                sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        QStringList lines;
        AnchorLines writer;
        while (sqlite3_step(st) == SQLITE_ROW)
            lines.append(writer.line(st));
        sqlite3_finalize(st);
        sortPlainly(lines);
        clear();
        addItems(lines);
        show();
        return true;
    }

private:
    sqlite3* m_db = nullptr;
};

// What a list shows, for the group to compare; read once the clock has stopped.
void listed(SampleClock& clock, const QListWidget& list) {
    clock.setListing(list.count(), [&list](int row) { return list.item(row)->text(); });
}

void listed(SampleClock& clock, const Relato& relato) {
    clock.setListing(relato.ListCount(), [&relato](int row) { return relato.List(row); });
}

// The anchor's reading of Data (dd/mm/yy) as yyyymmdd, the two-digit year as 1950..2049.
const QByteArray kAnchorDate = "((CASE WHEN substr(Data, 7, 2) < '50' THEN '20' ELSE '19' END) || "
                               "substr(Data, 7, 2) || substr(Data, 4, 2) || substr(Data, 1, 2))";

// The two filters, as the filter dialog hands them over and as the anchor writes them.
struct Filter {
    const char* app[8];
    QByteArray anchorWhere;
    QVariantList anchorValues;
};

// A bank over a year: about a three-hundredth of the log.
const Filter kBankAndDates{{"007", "01/01/24", "31/12/24", "", "", "", "", ""},
                           "WHERE Banco = ? AND " + kAnchorDate + " BETWEEN ? AND ?",
                           {QStringLiteral("007"), QStringLiteral("20240101"), QStringLiteral("20241231")}};
// Every criterion that reads each row: dates, amounts and the back lines; half the log.
const Filter kWide{
    {"", "01/01/24", "30/06/24", "0,00", "999.999,99", "", "", "referente"},
    "WHERE " + kAnchorDate +
        " BETWEEN ? AND ? AND CAST(replace(replace(V_CH, '.', ''), ',', '.') AS REAL) BETWEEN ? AND ? AND "
        "(Comentario LIKE ? OR Comentario1 LIKE ? OR Comentario2 LIKE ?)",
    {QStringLiteral("20240101"), QStringLiteral("20240630"), 0.0, 999999.99, QStringLiteral("%referente%"),
     QStringLiteral("%referente%"), QStringLiteral("%referente%")}};

bool prepareLog(int rows) {
    return !benchFolder(rows).isEmpty();
}

// In the folder in use.
bool windowOpensHere(SampleClock& clock) {
    settle();
    clock.start();
    Relato* relato = openHistory();
    settle();
    clock.stop();
    if (!relato) return false;
    listed(clock, *relato);
    closeWindows();
    return true;
}

bool windowOpens(int rows, SampleClock& clock) {
    return useBenchFolder(rows) && windowOpensHere(clock);
}

bool anchorOpens(int rows, SampleClock& clock) {
    const QString folder = benchFolder(rows);
    if (folder.isEmpty()) return false;
    settle();
    clock.start();
    AnchorList anchor(folder + QStringLiteral("/KX41.MDB"));
    const bool shown = anchor.list();
    settle();
    clock.stop();
    listed(clock, anchor);
    return shown;
}

// Work on the window already open, against the same work by the anchor.
template <class Work> bool onOpenWindow(int rows, SampleClock& clock, Work work) {
    if (!useBenchFolder(rows)) return false;
    Relato* relato = openHistory();
    if (!relato) return false;
    settle();
    clock.start();
    work(relato);
    settle();
    clock.stop();
    listed(clock, *relato);
    closeWindows();
    return true;
}

template <class Work> bool onOpenAnchor(int rows, SampleClock& clock, Work work) {
    const QString folder = benchFolder(rows);
    if (folder.isEmpty()) return false;
    AnchorList anchor(folder + QStringLiteral("/KX41.MDB"));
    if (!anchor.list()) return false;
    settle();
    clock.start();
    const bool shown = work(anchor);
    settle();
    clock.stop();
    listed(clock, anchor);
    return shown;
}

Measurement filterOnWindow(const Filter& f) {
    return {prepareLog, [&f](int rows, SampleClock& clock) {
                return onOpenWindow(rows, clock, [&f](Relato*) {
                    FiltraRelatorio(f.app[0], f.app[1], f.app[2], f.app[3], f.app[4], f.app[5], f.app[6],
                                    f.app[7]);
                });
            }};
}

Measurement filterOnAnchor(const Filter& f) {
    return {prepareLog, [&f](int rows, SampleClock& clock) {
                return onOpenAnchor(rows, clock,
                                    [&f](AnchorList& a) { return a.list(f.anchorWhere, f.anchorValues); });
            }};
}

// Cancelling on a copy of the log, so that every run starts from the same checks.
enum { kLastSent = 0, kAll = 1 };

bool cancelOnOpenWindow(int rows, SampleClock& clock, int option) {
    QTemporaryDir copy;
    if (!useFolder(workingCopy(benchFolder(rows), copy))) return false;
    answerBoxesUnattended();
    Relato* relato = openHistory();
    if (!relato) return false;
    relato->SSCommand4()->click();
    settle();
    ExcluiRel* dialog = platform::Forms::find<ExcluiRel>();
    if (!dialog) return false;
    dialog->RadioBox01(option)->click();
    settle();
    clock.start();
    dialog->BtnCmd(0)->click();
    settle();
    clock.stop();
    clock.setLines(relato->ListCount());
    closeWindows();
    return true;
}

// The opening the cancelling is held against, in the same state: the first opening in
// a fresh process, as the cancelling is the first there, on a copy of the log as well.
bool windowOpensOnACopy(int rows, SampleClock& clock) {
    QTemporaryDir copy;
    return useFolder(workingCopy(benchFolder(rows), copy)) && windowOpensHere(clock);
}

// "Enviar Lista" in the normal form into a text file, on the window already open over the
// log, against the same report written straight from the same lines: what the window
// adds is its walk down the list and the line it chooses where the walk ends.
bool reportFromWindow(int rows, SampleClock& clock) {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("relatorio.txt"));
    platform::ScriptedFileDialogs dialogs;
    platform::setFileDialogs(&dialogs);
    dialogs.queueFileName(file);
    const bool ran = out.isValid() && onOpenWindow(rows, clock, [](Relato* relato) {
                         relato->OpCmd01(0)->setChecked(true);
                         relato->SSCommand1()->click();
                     });
    platform::setFileDialogs(nullptr);
    return ran && QFileInfo(file).size() > 0;
}

bool reportAnchor(int rows, SampleClock& clock) {
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("relatorio.txt"));
    bool written = false;
    const bool ran =
        out.isValid() && onOpenWindow(rows, clock, [&](Relato* relato) {
            const ReportPages report = buildReportPages(relato->linhasLista(), ReportForm::NormalPrinter,
                                                        checksPerPage(ReportForm::NormalPrinter, NumChkPgRel),
                                                        QStringLiteral("\r\n"), DataAtual);
            written = !report.error && writeReportFile(file, report.pages.join(QString()),
                                                       platform::KeptFiles()) == platform::FileWrite::Done;
        });
    return ran && written;
}

const bool registered = [] {
    defineMeasurement("BM_HistoryWindowOpens", {prepareLog, windowOpens});
    defineMeasurement("BM_HistoryAnchor", {prepareLog, anchorOpens});
    registerGroup({{"BM_HistoryWindowOpens", kBenchLogRows}, {"BM_HistoryAnchor", kBenchLogRows}});
    registerGroup({{"BM_HistoryWindowOpens", kBenchLargeLogRows}, {"BM_HistoryAnchor", kBenchLargeLogRows}});

    defineMeasurement("BM_HistoryFilterBankAndDates", filterOnWindow(kBankAndDates));
    defineMeasurement("BM_HistoryAnchorFilterBankAndDates", filterOnAnchor(kBankAndDates));
    registerGroup({{"BM_HistoryFilterBankAndDates", kBenchLogRows},
                   {"BM_HistoryAnchorFilterBankAndDates", kBenchLogRows}});
    defineMeasurement("BM_HistoryFilterWide", filterOnWindow(kWide));
    defineMeasurement("BM_HistoryAnchorFilterWide", filterOnAnchor(kWide));
    registerGroup({{"BM_HistoryFilterWide", kBenchLogRows}, {"BM_HistoryAnchorFilterWide", kBenchLogRows}});

    defineMeasurement("BM_HistoryListaCompleta", {prepareLog, [](int rows, SampleClock& clock) {
                                                      return onOpenWindow(rows, clock, [](Relato* relato) {
                                                          relato->ListaCompleta_Click();
                                                      });
                                                  }});
    defineMeasurement("BM_HistoryAnchorListaCompleta",
                      {prepareLog, [](int rows, SampleClock& clock) {
                           return onOpenAnchor(rows, clock, [](AnchorList& a) { return a.list(); });
                       }});
    registerGroup(
        {{"BM_HistoryListaCompleta", kBenchLogRows}, {"BM_HistoryAnchorListaCompleta", kBenchLogRows}});

    defineMeasurement("BM_HistoryOpensOnACopy", {prepareLog, windowOpensOnACopy});
    defineMeasurement("BM_CancelLastSent", {prepareLog, [](int rows, SampleClock& clock) {
                                                return cancelOnOpenWindow(rows, clock, kLastSent);
                                            }});
    defineMeasurement("BM_CancelAll", {prepareLog, [](int rows, SampleClock& clock) {
                                           return cancelOnOpenWindow(rows, clock, kAll);
                                       }});
    defineMeasurement("BM_HistoryReportToFile", {prepareLog, reportFromWindow});
    defineMeasurement("BM_HistoryAnchorReportToFile", {prepareLog, reportAnchor});
    registerGroup({{"BM_HistoryReportToFile", kBenchLargeLogRows},
                   {"BM_HistoryAnchorReportToFile", kBenchLargeLogRows}});

    registerGroup({{"BM_CancelLastSent", kBenchLargeLogRows},
                   {"BM_CancelAll", kBenchLargeLogRows},
                   {"BM_HistoryOpensOnACopy", kBenchLargeLogRows}});
    return true;
}();

} // namespace
