#pragma once

#include <platform/NavigationController.h>
#include <platform/QrScanner.h>

#include <QPointer>
#include <QString>

#include <memory>

// Scans a QR code and opens what it names: pushes the scanner screen on the main navigation and,
// when a code is read, pushes the product page for a product link of this shop or the in-app
// web page for a web address, above the scanner (all through the navigator). A code that names
// anything else (a product of another shop, a text that is no web address) is refused with a
// notice (once while the same code stays in view) and the scan goes on. Cancelling pops the
// scanner. The launcher lives as long as its scanner screen.
class QRScanner final : public std::enable_shared_from_this<QRScanner>
{
public:
    static inline const QString CancelTitle = QStringLiteral("بازگشت");
    static inline const QString ForeignProductText = QStringLiteral(
        "این کد QR به محصولی از این فروشگاه اشاره نمی‌کند.");
    static inline const QString NotAnAddressText =
        QStringLiteral("این کد QR نشانی قابل باز کردنی ندارد.");

    [[nodiscard]] static std::shared_ptr<QRScanner> create();

    void setNvc(platform::NavigationController *nvc) { m_nvc = nvc; }
    void setTitle(const QString &title) { m_title = title; }
    void startScan();

    // What a scanned text opens.
    struct Target
    {
        enum class Kind { Product, WebPage, Refused };
        Kind kind = Kind::Refused;
        QString value;  // the product id or the address
        QString notice; // why it is refused
    };
    // A "/?p=" text is a product only on the shop's own host with a whole-number id; any other
    // http or https address is a web page; everything else is refused.
    [[nodiscard]] static Target targetOf(const QString &text);

    // The scanner screen while it exists.
    [[nodiscard]] platform::QrScanner *vc() const { return m_vc; }

private:
    QRScanner() = default;
    void didScanResult(const QString &text);
    void readerDidCancel();

    QPointer<platform::NavigationController> m_nvc;
    QString m_title;
    QPointer<platform::QrScanner> m_vc;
    QString m_lastRefused;
};
