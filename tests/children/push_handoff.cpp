// A second start of the application with an opened notification, as main() makes it: hands the
// payload to the running application of the same data folder (STOREFRONT_DATA_DIR).
//   push_handoff APPLICATION_ID PAYLOAD_JSON
// Exit status 0 when the running application took it, 1 when none did, 2 on bad arguments.
#include <platform/PushClient.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const bool taken = platform::PushClient::handToRunningInstance(QString::fromLocal8Bit(argv[1]),
                                                                   QByteArray(argv[2]));
    return taken ? 0 : 1;
}
