#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace platform {

// QR codes, from the QR code plug-in (zxing-cpp): reading the code in a picture and drawing the
// code of a text. The plug-in is loaded the first time a screen needs it (see Kits).
class QrCodes
{
public:
    // The plug-in's factory ("storefront_qr_codes").
    using Factory = QrCodes *(*)();
    static constexpr const char *FactoryName = "storefront_qr_codes";

    virtual ~QrCodes() = default;

    // The codes of the plug-in, made once and kept; null without the plug-in.
    [[nodiscard]] static const QrCodes *instance();

    // The text of the QR code (and of no other kind of code) in the picture, if there is one.
    [[nodiscard]] virtual std::optional<QString> read(const QImage &picture) const = 0;
    // The code of the text as UTF-8 bytes, at that error correction (0 to 8; 8 is level H) with
    // a quiet zone of that many modules: one pixel per module, black on white. A null image,
    // and the reason in why, when the text does not fit into a QR code.
    [[nodiscard]] virtual QImage make(const QString &text, int correction, int quietZone,
                                      QString *why) const = 0;
};

} // namespace platform
