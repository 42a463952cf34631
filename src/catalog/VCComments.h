#pragma once

#include <core/GetData.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QPointer>

#include <memory>
#include <optional>

class CVSendComment;
class QLabel;
class RetryPanel;
class StatusOverlay;
namespace platform {
class BarButtonItem;
class DropDownPanel;
class Spinner;
} // namespace platform

// A product's published reviews (the first 100, newest first as the shop sends them), and the
// bar's send button that opens the review form in a drop-down panel. A sent review is not
// listed at once: the shop publishes it after moderation.
class VCComments final : public platform::ViewController,
                         public GetDataDelegate,
                         public platform::TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(int pid READ pid WRITE setPid)
public:
    static inline const QString CommentsTitle = QStringLiteral("نظرات کاربران");
    static inline const QString SendTitle = QStringLiteral("ثبت نظر");
    static inline const QString NoCommentsText =
        QStringLiteral("هنوز نظری برای این محصول ثبت نشده است");
    static inline const QString LoadFailedText = QStringLiteral("نظرات دریافت نشد");

    explicit VCComments(QWidget *parent = nullptr);
    ~VCComments() override;

    void setPid(int pid) { m_pid = pid; }
    [[nodiscard]] int pid() const { return m_pid; }

    // Opens a new review form in the panel.
    void clickSend();

    // GetDataDelegate
    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;

    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    [[nodiscard]] platform::TableView *table_v() const { return m_tableV; }
    [[nodiscard]] platform::Spinner *loading() const;
    [[nodiscard]] platform::BarButtonItem *btn_send() const;
    [[nodiscard]] platform::DropDownPanel *dropdownView_send() const { return m_dropdown; }
    // The form the panel shows, or nullptr.
    [[nodiscard]] CVSendComment *form() const;
    [[nodiscard]] QLabel *lblEmpty() const;
    [[nodiscard]] RetryPanel *retryPanel() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void fetch();

    int m_pid = 0;
    QJsonArray m_arr;
    std::shared_ptr<GetData> m_gd;

    platform::DropDownPanel *m_dropdown = nullptr;
    platform::TableView *m_tableV = nullptr;
    StatusOverlay *m_status = nullptr;
    QPointer<platform::BarButtonItem> m_btnSend;
};
