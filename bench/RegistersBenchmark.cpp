// One row added, changed and deleted in the city and payee registers at 10,000 rows
// against the same at 100 rows, the amount in words with 10,000 other files in the
// current folder against none, and the Save As question beside 200,000 sheets and
// 10,000 other files against an installed folder. Each iteration does the small case and then the large
// one, so that both are timed warm and under the same load.
#include "BenchSupport.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "foundation/WordsAndDates.h"
#include "kx4132/EmulatedKx41.h"
#include "kx4132/Kx4132.h"
#include "platform/FileIdentity.h"
#include "platform/FormBase.h"
#include "registers/Cadastro.h"
#include "registers/Pesquisa.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kSizes[2] = {100, 10000};

// Names as an operator types them: accents, capitals and blanks mixed, so that the
// list's order is worked for every kind of letter.
const char* const kFirst[] = {"João", "José",   "Maria",   "ANTÔNIO", "Conceição", "Sebastião", "édson",
                              "Luís", "Ângela", "Cecília", "joaquim", "Márcio",    "Zélia",     "Álvaro"};
const char* const kLast[] = {"da Silva", "Gonçalves", "ARAÚJO",  "Simões", "Conceição", "de Souza", "Brandão",
                             "Íris",     "Mendonça",  "Pereira", "FALCÃO", "Magalhães", "Assunção", "Lopes"};
const char* const kCities[] = {"São Paulo",  "Ribeirão Preto", "Maceió", "Goiânia", "Florianópolis",
                               "Jundiaí",    "CUIABÁ",         "Belém",  "Niterói", "Vitória",
                               "Piracicaba", "São Luís",       "Ilhéus", "Macapá",  "Itajaí"};

QString payeeName(int i) {
    return QString::fromUtf8(kFirst[i % std::size(kFirst)]) + u' ' +
           QString::fromUtf8(kLast[(i / 7) % std::size(kLast)]) + u' ' + QString::number(i * 7919 % 100003);
}

QString cityName(int i) {
    return (QString::fromUtf8(kCities[i % std::size(kCities)]) + u' ' + QString::number(i * 7919 % 10007))
        .left(20);
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool insertRows(sqlite3* db, const char* table, int rows, QString (*name)(int)) {
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("INSERT INTO ") + table + " (Codigo, Nome) VALUES (?, ?)";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (int i = 1; ok && i <= rows; ++i) {
        const QByteArray code = QString::number(i).rightJustified(5, u'0').toUtf8();
        const QByteArray nome = name(i).toUtf8();
        sqlite3_bind_text(st, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok;
}

// A folder whose database holds that many cities and payees, laid down on first use.
QString registerFolder(int rows) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& dir = folders[rows];
    if (dir) return dir->path();
    auto made = std::make_unique<QTemporaryDir>();
    const QString file = made->path() + QStringLiteral("/KX41.MDB");
    if (!made->isValid() || !QFile::copy(QStringLiteral(KX41_EMPTY_DB), file)) return QString();
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
              SQLITE_OK;
    ok = ok && execute(db, "BEGIN") && insertRows(db, "Cidade", rows, cityName) &&
         insertRows(db, "Favorecido", rows, payeeName) && execute(db, "COMMIT");
    sqlite3_close(db);
    if (!ok) return QString();
    dir = std::move(made);
    return dir->path();
}

// The median of the samples, in milliseconds.
double median(std::vector<double> ms) {
    if (ms.empty()) return 0;
    std::nth_element(ms.begin(), ms.begin() + ms.size() / 2, ms.end());
    return ms[ms.size() / 2];
}

// Points the application at the folder of that many rows, as a new start would.
bool useRegisterFolder(int rows) {
    const QString folder = registerFolder(rows);
    if (folder.isEmpty()) return false;
    qputenv("KX41_HOME", QFile::encodeName(folder));
    resetSharedState();
    return true;
}

// Milliseconds that work() takes, the events it posts included.
template <class Work> double timed(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    settle();
    return timer.nsecsElapsed() / 1e6;
}

// Each iteration runs step(rows, times) at 100 rows and then at 10,000; step appends
// the milliseconds of each timed part to times, one vector per part. The counters are
// the medians, named part_100 and part_10000; every iteration's figures are kept under
// run:part_100 and run:part_10000.
template <class Step>
void alternate(benchmark::State& state, const char* run, const std::vector<const char*>& parts, Step step) {
    answerBoxesUnattended();
    std::vector<std::vector<double>> ms[2];
    for (auto& sized : ms)
        sized.resize(parts.size());
    for (auto _ : state) {
        double total = 0;
        for (int s = 0; s < 2; ++s) {
            std::vector<double> times;
            if (!useRegisterFolder(kSizes[s]) || !step(kSizes[s], times) || times.size() != parts.size()) {
                state.SkipWithError("the step did not run");
                return;
            }
            for (size_t p = 0; p < parts.size(); ++p) {
                ms[s][p].push_back(times[p]);
                total += times[p];
            }
        }
        state.SetIterationTime(total / 1000.0);
    }
    for (int s = 0; s < 2; ++s) {
        for (size_t p = 0; p < parts.size(); ++p) {
            const std::string name = std::string(parts[p]) + "_" + std::to_string(kSizes[s]);
            state.counters[name] = median(ms[s][p]);
            keepRounds(std::string(run) + ':' + name, ms[s][p]);
        }
    }
}

void pick(Cadastro* w, const QString& code) {
    const QList<QListWidgetItem*> found = w->List1->findItems(code, Qt::MatchStartsWith);
    if (!found.isEmpty()) w->List1->setCurrentItem(found.first());
    settle();
}

// The operator's three presses in the register opened by T: a row added, its name
// changed, the row deleted, each with the list's reload. The window is opened and the
// presses made once untimed first, so that both sizes are timed warm.
template <class T> void registerRow(benchmark::State& state, const char* run) {
    alternate(state, run, {"add", "change", "delete"}, [](int rows, std::vector<double>& times) {
        T* w = platform::Forms::show<T>();
        settle();
        settle();
        if (!w || BancoAusente != 0 || w->List1->count() != rows) return false;
        const QString code = QStringLiteral("99999");
        for (int round = 0; round < 2; ++round) {
            times.clear();
            w->codeBox()->setText(code);
            w->nameBox()->setText(QString::fromUtf8("Maria Conceição"));
            times.push_back(timed([w] { w->Command3D1[Cadastro::Incluir]->click(); }));
            pick(w, code);
            w->nameBox()->setText(QString::fromUtf8("Édson Araújo"));
            times.push_back(timed([w] { w->Command3D1[Cadastro::Alterar]->click(); }));
            pick(w, code);
            times.push_back(timed([w] { w->Command3D1[Cadastro::Excluir]->click(); }));
            if (w->List1->count() != rows) return false;
        }
        w->close();
        settle();
        return true;
    });
}

void BM_PayeeRegisterRow(benchmark::State& state) {
    registerRow<Favorec>(state, "BM_PayeeRegisterRow");
}

void BM_CityRegisterRow(benchmark::State& state) {
    registerRow<Cidade>(state, "BM_CityRegisterRow");
}

// The search dialog over the payees: one letter typed in its box, and the box cleared
// again, each refilling the list.
void BM_SearchTypeAhead(benchmark::State& state) {
    alternate(state, "BM_SearchTypeAhead", {"letter", "cleared"}, [](int rows, std::vector<double>& times) {
        TipoPesquisa = 0;
        Pesquisa* dialog = platform::Forms::show<Pesquisa>();
        settle();
        settle();
        if (!dialog || dialog->List1->count() != rows) return false;
        for (int round = 0; round < 2; ++round) {
            times.clear();
            times.push_back(timed([dialog] { dialog->Text1->setText(QStringLiteral("m")); }));
            times.push_back(timed([dialog] { dialog->Text1->clear(); }));
        }
        platform::Forms::unload<Pesquisa>();
        settle();
        return true;
    });
}

// The payees in name order, selected as their listing selects them.
void BM_ListingByName(benchmark::State& state) {
    alternate(state, "BM_ListingByName", {"select"}, [](int rows, std::vector<double>& times) {
        if (!AbreBanco(0, 0, 0, 0, 0).isNull()) return false;
        const auto select = [] {
            RsLista.open(BancoDados(), QStringLiteral("Favorecido"),
                         QStringLiteral("ORDER BY Nome COLLATE KXNOCASE, rowid"));
        };
        select();
        times.push_back(timed(select));
        return RsLista.RecordCount() == rows;
    });
}

// A folder holding that many other files, with an emulated printer.
struct WordsFolder {
    QTemporaryDir dir;
    std::unique_ptr<kx4132::EmulatedKx41> printer;
};

WordsFolder* wordsFolder(int files) {
    static std::map<int, std::unique_ptr<WordsFolder>> folders;
    auto& folder = folders[files];
    if (folder) return folder.get();
    auto made = std::make_unique<WordsFolder>();
    if (!made->dir.isValid()) return nullptr;
    for (int i = 0; i < files; ++i) {
        QFile f(made->dir.filePath(QStringLiteral("cop%1.24").arg(i, 6, 10, QChar(u'0'))));
        if (!f.open(QIODevice::WriteOnly)) return nullptr;
    }
    made->printer = std::make_unique<kx4132::EmulatedKx41>(made->dir.filePath(QStringLiteral("KX41PRN")));
    folder = std::move(made);
    return folder.get();
}

// The amount in words as a copy or a transfer check asks for it, with no other file in
// the current folder and with 10,000, in turn.
void BM_AmountInWords(benchmark::State& state) {
    answerBoxesUnattended();
    std::vector<double> ms[2];
    const int files[2] = {0, 10000};
    for (auto _ : state) {
        double total = 0;
        for (int s = 0; s < 2; ++s) {
            WordsFolder* folder = wordsFolder(files[s]);
            if (!folder || !QDir::setCurrent(folder->dir.path())) {
                state.SkipWithError("no folder");
                return;
            }
            kx4132::setDriver(folder->printer.get());
            const double took = timed([] { ValorPorExtenso(QStringLiteral("1.234,56")); });
            if (!ValorExtenso.startsWith(QStringLiteral("Mil"), Qt::CaseInsensitive))
                state.SkipWithError("no words");
            ms[s].push_back(took);
            total += took;
        }
        state.SetIterationTime(total / 1000.0);
    }
    kx4132::setDriver(nullptr);
    state.counters["files_0"] = median(ms[0]);
    state.counters["files_10000"] = median(ms[1]);
    keepRounds("BM_AmountInWords:files_0", ms[0]);
    keepRounds("BM_AmountInWords:files_10000", ms[1]);
}

// An application folder as installed, and one whose printer has printed 200,000 sheets
// beside 10,000 other files of the operator's.
struct SaveAsFolder {
    QTemporaryDir dir;
    platform::KeptFiles kept;
};

bool touch(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

SaveAsFolder* saveAsFolder(bool full) {
    static std::unique_ptr<SaveAsFolder> folders[2];
    auto& folder = folders[full];
    if (folder) return folder.get();
    auto made = std::make_unique<SaveAsFolder>();
    const QString app = made->dir.path();
    if (!made->dir.isValid() || !QDir(app).mkpath(QStringLiteral("KX41PRN/papel"))) return nullptr;
    for (const char* name :
         {"KX41.MDB", "KX41.ini", "KX31A.bmp", "nvlg01.bmp", "relatorio.txt", "KX41PRN/memoria.ini"})
        if (!touch(made->dir.filePath(QString::fromLatin1(name)))) return nullptr;
    for (int i = 0; full && i < 200000; ++i)
        if (!touch(made->dir.filePath(QStringLiteral("KX41PRN/papel/%1.txt").arg(i + 1, 6, 10, QChar(u'0')))))
            return nullptr;
    for (int i = 0; full && i < 10000; ++i)
        if (!touch(made->dir.filePath(QStringLiteral("documento%1.txt").arg(i)))) return nullptr;
    made->kept = platform::programFiles(app);
    folder = std::move(made);
    return folder.get();
}

// The question the Save As asks of each name chosen, a new one and a report saved
// before, each asked 1,000 times: whether it is a kept file and whether it exists. The
// folder is listed once as the dialog opens, not here.
void BM_SaveAsQuestion(benchmark::State& state) {
    std::vector<double> ms[2];
    for (auto _ : state) {
        double total = 0;
        for (int s = 0; s < 2; ++s) {
            SaveAsFolder* folder = saveAsFolder(s == 1);
            if (!folder) {
                state.SkipWithError("no folder");
                return;
            }
            const QString names[2] = {folder->dir.filePath(QStringLiteral("novo.txt")),
                                      folder->dir.filePath(QStringLiteral("relatorio.txt"))};
            bool refused = false;
            const double took = timed([&] {
                for (int i = 0; i < 1000; ++i) {
                    const QString& name = names[i % 2];
                    refused |= platform::isKeptFile(name, folder->kept);
                    benchmark::DoNotOptimize(platform::landingOf(name).exists());
                }
            });
            if (refused) state.SkipWithError("an ordinary name refused");
            ms[s].push_back(took);
            total += took;
        }
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["empty"] = median(ms[0]);
    state.counters["full"] = median(ms[1]);
    keepRounds("BM_SaveAsQuestion:empty", ms[0]);
    keepRounds("BM_SaveAsQuestion:full", ms[1]);
}

BENCHMARK(BM_PayeeRegisterRow)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityRegisterRow)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTypeAhead)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListingByName)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AmountInWords)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAsQuestion)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

} // namespace
