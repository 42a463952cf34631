// Writes preferences as fast as it can until it is killed. Every value is a record whose parts
// must agree, so a reader can tell a whole value from a broken one. With "together" it writes
// groups of keys that must agree with each other.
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
    // "together": every step writes a group of keys as one change (one removed on odd steps).
    if (argc > 2 && qstrcmp(argv[2], "together") == 0) {
        for (qint64 i = 1;; ++i) {
            store.setValues({{QStringLiteral("address"), i},
                             {QStringLiteral("basket"), QJsonObject{{"n", i}}},
                             {QStringLiteral("login"),
                              i % 2 ? QJsonValue(QJsonValue::Undefined) : QJsonValue(i)}});
            if (i % 100 == 0) {
                std::printf("%lld\n", static_cast<long long>(i));
                std::fflush(stdout);
            }
        }
    }
    for (qint64 i = 1;; ++i) {
        const QString key = QStringLiteral("key-%1").arg(i % 50);
        store.setValue(key, QJsonObject{{"n", i}, {"check", QString(int(i % 997) + 1, u'x')}});
        if (i % 100 == 0) {
            std::printf("%lld\n", static_cast<long long>(i));
            std::fflush(stdout);
        }
    }
}
