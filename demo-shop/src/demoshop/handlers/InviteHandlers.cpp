// Invite codes of the invite-codes module, on plug-in paths (POST, "in=" and its JSON):
//
//   /dravik/get_icode    in={"uid": "12"}   {"my_score", "my_invitecode"}: the customer's score
//                                           and own code (made the first time it is asked for)
//   /dravik/make_icode   in={"uid": "12"}   {"status": true, "my_invitecode"}: makes the code
//                                           (the same code again when there is one)
//   /dravik/apply_icode  in={"username", "password", "invitor"}
//                                           {"status", "msg"}: the logged-in customer names the
//                                           customer who invited them
//
// With --strict, get_icode and make_icode answer only the customer whose credentials come as
// HTTP Basic authorization (else 401, as a wallet read).
//
// A customer names an inviter once, never themself; the inviter's score rises by
// InviterPoints and the new customer's by InvitedPoints. Codes are "SN" and six capital letters
// or digits, compared without regard to case or surrounding blanks.
#include "Families.h"

#include "demoshop/Authorization.h"
#include "demoshop/Customers.h"
#include "demoshop/Database.h"
#include "demoshop/OrderQuote.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"
#include "demoshop/SqlStatement.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <random>

namespace demoshop {

namespace {

constexpr qint64 InviterPoints = 10;
constexpr qint64 InvitedPoints = 5;

constexpr const char *InviteSchema = R"sql(
CREATE TABLE IF NOT EXISTS invite_codes (
    customer_id INTEGER PRIMARY KEY,
    code        TEXT NOT NULL UNIQUE,
    score       INTEGER NOT NULL DEFAULT 0,
    invited_by  INTEGER
);
)sql";

class InviteCodes final
{
public:
    explicit InviteCodes(Database &database)
        : m_database(database)
    {
        m_database.exec(InviteSchema);
    }

    struct Entry
    {
        QString code;
        qint64 score = 0;
        std::optional<qint64> invitedBy;
    };

    // The customer's entry, made with a new code when there is none.
    Entry entryOf(qint64 customerId)
    {
        auto guard = m_database.lock();
        if (auto entry = find("customer_id = ?", customerId))
            return *entry;
        QString code = newCode();
        while (byCode(code))
            code = newCode();
        SqlStatement insert(m_database.handle(),
                            "INSERT INTO invite_codes (customer_id, code) VALUES (?, ?)");
        insert.bind(1, customerId).bind(2, code).step();
        return Entry{code, 0, std::nullopt};
    }

    // The customer whose code this is.
    std::optional<qint64> byCode(const QString &code)
    {
        auto guard = m_database.lock();
        SqlStatement select(m_database.handle(),
                            "SELECT customer_id FROM invite_codes WHERE code = ?");
        select.bind(1, code.trimmed().toUpper());
        if (!select.step())
            return std::nullopt;
        return select.integer(0);
    }

    enum class Applied { Done, UnknownCode, Own, Already };
    Applied apply(qint64 customerId, const QString &code)
    {
        auto guard = m_database.lock();
        const std::optional<qint64> inviter = byCode(code);
        if (!inviter)
            return Applied::UnknownCode;
        if (*inviter == customerId)
            return Applied::Own;
        if (entryOf(customerId).invitedBy)
            return Applied::Already;
        SqlStatement invited(m_database.handle(),
                             "UPDATE invite_codes SET invited_by = ?, score = score + ? "
                             "WHERE customer_id = ?");
        invited.bind(1, *inviter).bind(2, InvitedPoints).bind(3, customerId).step();
        SqlStatement rewarded(m_database.handle(),
                              "UPDATE invite_codes SET score = score + ? WHERE customer_id = ?");
        rewarded.bind(1, InviterPoints).bind(2, *inviter).step();
        return Applied::Done;
    }

private:
    std::optional<Entry> find(const char *where, qint64 value)
    {
        SqlStatement select(m_database.handle(),
                            std::string("SELECT code, score, invited_by, invited_by IS NULL "
                                        "FROM invite_codes WHERE ") +
                                where);
        select.bind(1, value);
        if (!select.step())
            return std::nullopt;
        Entry entry{select.text(0), select.integer(1), std::nullopt};
        if (select.integer(3) == 0)
            entry.invitedBy = select.integer(2);
        return entry;
    }

    static QString newCode()
    {
        static constexpr char Letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        thread_local std::mt19937 generator{std::random_device{}()};
        std::uniform_int_distribution<int> pick(0, int(sizeof(Letters)) - 2);
        QString code = QStringLiteral("SN");
        for (int i = 0; i < 6; ++i)
            code.append(QLatin1Char(Letters[pick(generator)]));
        return code;
    }

    Database &m_database;
};

Reply inviteAnswer(const QJsonObject &object)
{
    return Reply::json(QJsonDocument(object));
}

Reply inviteStatus(bool ok, const QString &message)
{
    return inviteAnswer({{QStringLiteral("status"), ok}, {QStringLiteral("msg"), message}});
}

// The known customer of "uid" (a text or a number).
std::optional<Customer> customerOfUid(const ShopRequest &request, Customers &customers)
{
    const auto uid = wholeValue(request.jsonArgument().object().value(QStringLiteral("uid")));
    if (!uid || *uid < 1)
        return std::nullopt;
    return customers.byId(*uid);
}

// In strict mode a customer's code and score go only to that customer, whose credentials come
// as HTTP Basic authorization (as the app sends them while logged in).
bool mayReadCodeOf(const Customer &customer, const ShopRequest &request, Customers &customers,
                   const Shop &shop)
{
    if (!shop.strictOrders())
        return true;
    const std::optional<Customer> caller = authorizedCustomer(request, customers);
    return caller && caller->id == customer.id;
}

} // namespace

void addInviteHandlers(Router &router, Shop &shop)
{
    auto customers = std::make_shared<Customers>(shop.database());
    auto codes = std::make_shared<InviteCodes>(shop.database());

    router.add("/dravik/get_icode", [customers, codes, &shop](const ShopRequest &request) {
        const std::optional<Customer> customer = customerOfUid(request, *customers);
        if (!customer)
            return Reply::error(404, "unknown customer");
        if (!mayReadCodeOf(*customer, request, *customers, shop))
            return notAllowed();
        const InviteCodes::Entry entry = codes->entryOf(customer->id);
        return inviteAnswer({{QStringLiteral("my_score"), entry.score},
                             {QStringLiteral("my_invitecode"), entry.code}});
    });
    router.add("/dravik/make_icode", [customers, codes, &shop](const ShopRequest &request) {
        const std::optional<Customer> customer = customerOfUid(request, *customers);
        if (!customer)
            return inviteStatus(false, QStringLiteral("کاربر پیدا نشد"));
        if (!mayReadCodeOf(*customer, request, *customers, shop))
            return notAllowed();
        return inviteAnswer(
            {{QStringLiteral("status"), true},
             {QStringLiteral("my_invitecode"), codes->entryOf(customer->id).code}});
    });
    router.add("/dravik/apply_icode", [customers, codes](const ShopRequest &request) {
        const QJsonObject in = request.jsonArgument().object();
        const std::string user = in.value(QStringLiteral("username")).toString().toStdString();
        const std::string password = in.value(QStringLiteral("password")).toString().toStdString();
        std::optional<Customer> customer = customers->byLogin(user);
        if (!customer || !customers->acceptsCredential(*customer, password))
            return inviteStatus(false, QStringLiteral("ابتدا وارد حساب کاربری خود شوید"));
        const QString code = textValue(in.value(QStringLiteral("invitor")));
        if (code.isEmpty())
            return inviteStatus(false, QStringLiteral("کد معرف را وارد کنید"));
        switch (codes->apply(customer->id, code)) {
        case InviteCodes::Applied::Done:
            return inviteStatus(true, QStringLiteral("معرف شما ثبت شد"));
        case InviteCodes::Applied::UnknownCode:
            return inviteStatus(false, QStringLiteral("کد معرف «%1» پیدا نشد").arg(code));
        case InviteCodes::Applied::Own:
            return inviteStatus(
                false,
                QStringLiteral(
                    "کد معرف خودتان را نمی‌توانید وارد کنید"));
        case InviteCodes::Applied::Already:
            break;
        }
        return inviteStatus(false, QStringLiteral("معرف شما پیش از این ثبت شده است"));
    });
}

} // namespace demoshop
