// Reading the keys the start-up reads from a settings file that holds one 50 MB line (a
// file damaged or filled by another program): the file is read once, not once a key.
#include "platform/ProfileIni.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The file, its 50 MB line a value (x=aaa...) or a line that is no key (aaa...), dated a
// minute ago plus the given seconds.
void writeHugeFile(const QString& path, bool asValue, int seconds) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write("[Sistema]\r\nInRel=1\r\nport=COM2\r\n[Lixo]\r\n");
    if (asValue) f.write("x=");
    f.write(QByteArray(50 * 1024 * 1024, 'a'));
    f.write("\r\n[Opcoes]\r\nConfiguraData=2\r\n");
    f.flush();
    f.setFileTime(QDateTime::currentDateTime().addSecs(seconds - 60), QFileDevice::FileModificationTime);
}

void readStartUpKeys(const QString& path) {
    static const char* const keys[] = {"InRel",      "port",          "PeriodoRelExc", "PeriodoCopExc",
                                       "UsarImpInv", "ConfiguraData", "NumCObrig",     "NumChkPgRel",
                                       "NumBanco",   "Valor",         "Favorecido",    "Cidade"};
    for (int round = 0; round < 3; ++round)
        for (const char* key : keys)
            benchmark::DoNotOptimize(platform::readProfileString(
                path, QStringLiteral("Opcoes"), QString::fromLatin1(key), QStringLiteral("-2")));
}

// The start-up's reads once the file has been read.
void BM_StartUpKeysBesideAHugeLine(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KX41.ini"));
    writeHugeFile(path, state.range(0) != 0, 0);
    for (auto _ : state)
        readStartUpKeys(path);
}

// The same, the file changed on disk before each round: each reads it once.
void BM_StartUpKeysBesideAHugeLineChanged(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KX41.ini"));
    writeHugeFile(path, state.range(0) != 0, 0);
    int seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::currentDateTime().addSecs(++seconds % 30 - 60),
                              QFileDevice::FileModificationTime))
            state.SkipWithError("cannot date the settings file");
        state.ResumeTiming();
        readStartUpKeys(path);
    }
}

BENCHMARK(BM_StartUpKeysBesideAHugeLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUpKeysBesideAHugeLineChanged)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
