#include <cstdio>

#include <QCommandLineParser>
#include <QGuiApplication>

#include "Generators.h"
#include "ResContext.h"

namespace {

// Build-time tool that draws and writes the program's built-in pictures and sounds into
// the runtime folder ("System/", "Template/") and, beside them, the sample album; and
// the program's icon for the desktop into a folder of its own.
// Everything is made from fixed seeds, so two runs write identical files.
struct Generator
{
    const char* m_Name;
    bool (*m_Run)(const resgen::ResContext&);
};

const Generator kGenerators[] = {
    {"pages", resgen::GeneratePages},
    {"desk", resgen::GenerateDesk},
    {"covers", resgen::GenerateCovers},
    {"symbols", resgen::GenerateSymbols},
    {"sound", resgen::GenerateSound},
    {"templates", resgen::GenerateTemplates},
    {"cursors", resgen::GenerateCursors},
    {"toolbar", resgen::GenerateToolbar},
    {"annotation tool", resgen::GenerateAnnoTool},
    {"folders", resgen::GenerateFolders},
    {"cover template", resgen::GenerateCoverTemplate},
    {"sample album", resgen::GenerateSampleAlbum},
    {"help", resgen::GenerateHelp},
    {"printing", resgen::GeneratePrinting},
    {"navigation tools", resgen::GenerateNavTools},
};

} // namespace

int main(int argc, char* argv[])
{
    // The build machine has no display; painting only needs the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the built-in pictures and sounds."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Runtime folder to write into."),
                                       QStringLiteral("dir"));
    const QCommandLineOption iconsOption(QStringLiteral("icons"),
                                         QStringLiteral("Folder to write the program's icon into, in the layout of "
                                                        "the desktop's icon theme."),
                                         QStringLiteral("dir"));
    parser.addOption(outOption);
    parser.addOption(iconsOption);
    parser.process(app);
    if (parser.value(outOption).isEmpty() || parser.value(iconsOption).isEmpty()) {
        std::fprintf(stderr, "brevado_resgen: --out <dir> and --icons <dir> are required\n");
        return 2;
    }

    const resgen::ResContext ctx(parser.value(outOption));
    bool ok = true;
    for (const Generator& generator : kGenerators) {
        if (!generator.m_Run(ctx)) {
            std::fprintf(stderr, "brevado_resgen: generator '%s' failed\n", generator.m_Name);
            ok = false;
        }
    }
    if (!resgen::GenerateIcons(resgen::ResContext(parser.value(iconsOption)))) {
        std::fprintf(stderr, "brevado_resgen: generator 'icons' failed\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
