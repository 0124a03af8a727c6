/*
 * Replays the stored corpus files through the same fuzz target functions, as one parameterized
 * test per target. Each Target pairs a subfolder under BELVOR_FUZZ_CORPUS with the function to
 * feed. The test lists that folder's files by name, feeds each file's whole content, and passes
 * when no feed crashes or lets an exception escape.
 */
#include "targets.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// The small files that once made a reader misbehave, fed again to each
// fuzz target's reading under the sanitizers.
namespace {

struct Target {
    const char* folder;
    void (*feed)(const std::uint8_t*, std::size_t);
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryFileEndsWithASheetOrAnError) {
    const QDir dir(QStringLiteral(BELVOR_FUZZ_CORPUS "/") + QLatin1String(GetParam().folder));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // A missing or empty folder fails instead of passing with nothing checked.
    ASSERT_FALSE(files.isEmpty()) << dir.path().toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        GetParam().feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()));
    }
}

// Each instance is named after its folder, for example
// Targets/FuzzCorpus.EveryFileEndsWithASheetOrAnError/xls.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values(Target{"xls", &fuzz::xlsStream},
                                           Target{"file", &fuzz::workbookFile},
                                           Target{"xml", &fuzz::packageXml}),
                         [](const auto& test) { return std::string(test.param.folder); });

} // namespace
