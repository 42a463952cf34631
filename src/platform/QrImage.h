#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// QR codes of texts. The text is encoded as UTF-8 bytes at the highest error correction (H).
class QrImage final
{
public:
    QrImage() = delete;

    // One pixel per module, black on white, with a quiet zone of two modules; a null image
    // when the text does not fit into a QR code.
    [[nodiscard]] static QImage make(const QString &text);
    // The image stretched to the size by nearest neighbour, so that modules stay sharp.
    [[nodiscard]] static QImage scaled(const QImage &image, QSize size);
};

} // namespace platform
