#pragma once

#include <core/ObjProduct.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QVariant>

#include <optional>

class LoadStateView;

// The downloadable files of an ordered product, by name; a tapped file opens in the system
// browser. The files come with the product record ("downloads": {"name", "file"} each); the
// list sends no request, and without files it says NoFilesText. Only web addresses (http,
// https) are opened: anything else is refused with a notice.
class VCDownload final : public platform::ViewController, public platform::TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(QVariant prd READ prdValue WRITE setPrdValue)
public:
    static inline const QString DownloadsTitle =
        QStringLiteral("فایل‌های قابل دانلود");
    static inline const QString NoFilesText = QStringLiteral("فایلی برای دانلود نیست");
    static inline const QString CannotOpenText =
        QStringLiteral("نشانی این فایل معتبر نیست و باز نمی‌شود");

    explicit VCDownload(QWidget *parent = nullptr);
    ~VCDownload() override;

    void setPrd(const ObjProduct &product) { m_prd = product; }
    void setPrdValue(const QVariant &product);
    [[nodiscard]] QVariant prdValue() const;

    // Opens the file of that row.
    void openFile(int row);

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

    [[nodiscard]] const QJsonArray &arr_files() const { return m_arrFiles; }
    [[nodiscard]] platform::TableView *table_v() const { return m_tableV; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    std::optional<ObjProduct> m_prd;
    QJsonArray m_arrFiles;
    platform::TableView *m_tableV = nullptr;
    LoadStateView *m_state = nullptr;
};
