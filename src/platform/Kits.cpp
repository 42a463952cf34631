#include "Kits.h"

#include "Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>

namespace platform {

namespace {

struct Loaded
{
    QLibrary *library = nullptr; // never unloaded: its code runs until the program ends
    bool failed = false;
};

QStringList searchFolders()
{
    const QString chosen = qEnvironmentVariable("STOREFRONT_PLUGIN_DIR");
    if (!chosen.isEmpty())
        return {chosen};
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
#ifdef STOREFRONT_BUILD_PLUGIN_DIR
    folders << QStringLiteral(STOREFRONT_BUILD_PLUGIN_DIR);
#endif
    return folders;
}

QString libraryName(const QString &kit)
{
    return QStringLiteral("libsf_kit_%1.so").arg(kit);
}

} // namespace

QString Kits::fileName(const QString &kit)
{
    const QStringList folders = searchFolders();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(libraryName(kit));
        if (QFileInfo::exists(path))
            return path;
    }
    return QDir(folders.value(0)).filePath(libraryName(kit));
}

void *Kits::entry(const QString &kit, const char *function)
{
    // Kept, with the libraries it holds, for the life of the program: a kit's code runs until
    // the end (and the leak checker sees every library still in use).
    static auto *const loaded = new QHash<QString, Loaded>;
    Loaded &entry = (*loaded)[kit];
    if (!entry.library && !entry.failed) {
        const QString path = fileName(kit);
        auto *library = new QLibrary(path);
        // Never unloaded, not even as the program ends (what it made may still be in use then).
        library->setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
        if (library->load()) {
            entry.library = library;
        } else {
            entry.failed = true;
            Log::write(QStringLiteral("The %1 kit is not available: %2")
                           .arg(kit, library->errorString()));
            delete library;
        }
    }
    if (!entry.library)
        return nullptr;
    void *symbol = reinterpret_cast<void *>(entry.library->resolve(function));
    if (!symbol)
        Log::write(QStringLiteral("The %1 kit offers no %2").arg(kit, QLatin1String(function)));
    return symbol;
}

} // namespace platform
