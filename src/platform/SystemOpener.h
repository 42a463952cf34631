#pragma once

#include "Recorder.h"

#include <QString>
#include <QUrl>

namespace platform {

struct OpenedAddress
{
    QUrl url;
};
using OpenedAddressRecorder = Recorder<OpenedAddress>;

// Hands web addresses and phone numbers to the system. Only http, https and tel are opened
// ("telprompt:" becomes "tel:"); anything else is refused with a log line. When nothing on the
// system opens an allowed address (a phone number on a desktop without a dialler), an alert
// tells the customer and shows the number or address to select and copy (an address without
// the query items that carry a secret, such as an api_key). What is opened is
// recorded; while an OpenedAddressRecorder exists nothing is handed to the system.
class SystemOpener final
{
public:
    static bool open(const QString &address);
};

} // namespace platform
