// The history window over a large log against an anchor that does the least the window
// must (the same lines read, sorted and shown in a plain list): opening it, a filter and
// the whole log listed again, each against the anchor doing the same; and cancelling
// checks of a million listed against the window's own opening. Every measurement runs
// in a fresh process (Samples.h), the two of a pair in turn.
#include "BenchDatabase.h"
#include "BenchSupport.h"
#include "Samples.h"
#include "foundation/Globals.h"
#include "foundation/Lists.h"
#include "history/ExcluiRel.h"
#include "history/HistoryQueries.h"
#include "history/Relato.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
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

QString column(sqlite3_stmt* st, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                             sqlite3_column_bytes(st, c));
}

// The history's order as a plain program would sort it: two ASCII lines letter by
// letter with A-Z folded, any other pair by listLineLess. Kept here so that the anchor
// stays the same whatever the application's own sorting becomes.
void sortPlainly(QStringList& lines) {
    auto ascii = [](const QString& s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
    };
    auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode(); };
    std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) {
        if (!ascii(a) || !ascii(b)) return listLineLess(a, b);
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (lower(a[i]) != lower(b[i])) return lower(a[i]) < lower(b[i]);
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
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
        while (sqlite3_step(st) == SQLITE_ROW)
            lines.append(LinhaHistorico({column(st, 0), column(st, 1), column(st, 2), column(st, 3),
                                         column(st, 4), column(st, 5), column(st, 6)}));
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
    clock.setLines(relato->ListCount());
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
    const bool listed = anchor.list();
    settle();
    clock.stop();
    clock.setLines(anchor.count());
    return listed;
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
    clock.setLines(relato->ListCount());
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
    const bool listed = work(anchor);
    settle();
    clock.stop();
    clock.setLines(anchor.count());
    return listed;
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
    registerGroup({{"BM_CancelLastSent", kBenchLargeLogRows},
                   {"BM_CancelAll", kBenchLargeLogRows},
                   {"BM_HistoryOpensOnACopy", kBenchLargeLogRows}});
    return true;
}();

} // namespace
