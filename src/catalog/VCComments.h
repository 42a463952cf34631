#pragma once

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QPointer>

class CVSendComment;
class LoadStateView;
namespace platform {
class BarButtonItem;
class DropDownPanel;
} // namespace platform

// A product's published reviews (the first 100, newest first as the shop sends them), and the
// bar's send button that opens the review form in a drop-down panel. A sent review is not
// listed at once: the shop publishes it after moderation. A product without reviews says
// NoCommentsText; a failed list says why and offers to ask again.
class VCComments final : public platform::ViewController, public platform::TableViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(int pid READ pid WRITE setPid)
public:
    static inline const QString CommentsTitle = QStringLiteral("نظرات کاربران");
    static inline const QString SendTitle = QStringLiteral("ثبت نظر");
    static inline const QString NoCommentsText =
        QStringLiteral("هنوز نظری برای این محصول ثبت نشده است");

    explicit VCComments(QWidget *parent = nullptr);
    ~VCComments() override;

    void setPid(int pid) { m_pid = pid; }
    [[nodiscard]] int pid() const { return m_pid; }

    // Opens a new review form in the panel.
    void clickSend();

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;

    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    [[nodiscard]] platform::TableView *table_v() const { return m_tableV; }
    [[nodiscard]] platform::BarButtonItem *btn_send() const;
    [[nodiscard]] platform::DropDownPanel *dropdownView_send() const { return m_dropdown; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    void fetch();

    int m_pid = 0;
    QJsonArray m_arr;

    platform::DropDownPanel *m_dropdown = nullptr;
    platform::TableView *m_tableV = nullptr;
    LoadStateView *m_state = nullptr;
    QPointer<platform::BarButtonItem> m_btnSend;
};
