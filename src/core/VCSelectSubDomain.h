#pragma once

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QString>

#include <optional>

class QLabel;
namespace platform {
class NavigationBar;
class Spinner;
} // namespace platform

// The sub-site chooser of a build with the sub-sites module: lists the main domain's shops;
// a tap makes that shop the base of every request, loads its settings and module documents and
// moves on to its main page as its "NAVIGATION_BUTTON" says. Shown at every start.
class VCSelectSubDomain final : public platform::ViewController,
                                public platform::TableViewDataSource
{
    Q_OBJECT
public:
    explicit VCSelectSubDomain(QWidget *parent = nullptr);
    ~VCSelectSubDomain() override;

    static inline const QString NoSubSitesText = QStringLiteral("فروشگاهی برای انتخاب وجود ندارد");
    // Shown when the chosen shop could not give its settings and none are stored.
    static inline const QString UnreachableText =
        QStringLiteral("تنظیمات «%1» دریافت نشد؛ دوباره انتخاب کنید یا فروشگاه دیگری را برگزینید");

    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    [[nodiscard]] platform::TableView *tableV() const { return m_tableV; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] platform::NavigationBar *navigationBar() const { return m_bar; }
    [[nodiscard]] QLabel *emptyLabel() const { return m_empty; }
    [[nodiscard]] QString str_update_setting_link() const { return m_settingLink; }

    // The chosen row's sub-site becomes the shop; its settings are fetched.
    void selectRow(int row);
    void update_setting();
    void afterUpdateSetting();

    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;

private:
    void settingsReplied(const std::optional<QString> &text);
    void settingsFailed();
    void styleBar();

    QJsonArray m_arr;
    QString m_settingLink;
    QString m_chosenTitle;
    // Tells the reply of the last tap from the replies of earlier ones.
    quint64 m_request = 0;
    platform::NavigationBar *m_bar = nullptr;
    platform::TableView *m_tableV = nullptr;
    platform::Spinner *m_loading = nullptr;
    QLabel *m_empty = nullptr;
};
