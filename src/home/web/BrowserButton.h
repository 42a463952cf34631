#pragma once

#include <QString>

#include <functional>

class QObject;
namespace platform {
class BarButtonItem;
} // namespace platform

// The bar button that every screen showing web content offers: it opens the page in the system
// browser. Only web addresses (http, https) are handed over; anything else is refused with a
// log line.
class BrowserButton final
{
public:
    // The "fa-safari" glyph at 24 in the bar's text colour; address gives the page to open at
    // the moment of the tap.
    [[nodiscard]] static platform::BarButtonItem *make(std::function<QString()> address,
                                                       QObject *parent);
    // Opens a web address in the system browser; false (and a log line) for anything else.
    static bool open(const QString &address);
    // Whether the address is a web page the browser can be given.
    [[nodiscard]] static bool isWebAddress(const QString &address);
};
