// Writes preferences as fast as it can until it is killed. Every value is a record whose parts
// must agree, so a reader can tell a whole value from a broken one.
#include <platform/UserDefaults.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    platform::UserDefaults store(QString::fromLocal8Bit(argv[1]));
    for (qint64 i = 1;; ++i) {
        const QString key = QStringLiteral("key-%1").arg(i % 50);
        store.setValue(key, QJsonObject{{"n", i}, {"check", QString(int(i % 997) + 1, u'x')}});
        if (i % 100 == 0) {
            std::printf("%lld\n", static_cast<long long>(i));
            std::fflush(stdout);
        }
    }
}
