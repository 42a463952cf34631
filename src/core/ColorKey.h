/*
 * Declares the colour settings as an enum whose values are indexes into ColorKeyTable, the table
 * pairing each with its key text in the settings document. A static_assert checks at build time
 * that the table follows the enum's order exactly and covers every value, so colorKeyText can
 * index it directly and AllColorKeys can be derived from it in the same order. Adding a colour
 * means adding an enumerator and a table entry at the same position.
 */
#pragma once

#include <QLatin1String>

#include <array>
#include <cstddef>

// The colour settings of the shop settings document. AppSetting::getColor takes only these, so a
// mistyped key fails to build; colorKeyText gives the key exactly as the document has it (some
// keys carry the shop's own spelling, such as "COLOR_SUBTMIORDER_BG").
enum class ColorKey {
    // Each enumerator's numeric value is its position in ColorKeyTable, starting at 0, so order
    // matters here.
    GeneralActionBarBg,
    GeneralActionBarText,
    GeneralMainBg,
    GeneralTabBarBg,
    GeneralTabBarSelected,
    GeneralTabBarText,
    ProductCellBg,
    ProductCellTitleText,
    ProductCellPriceText,
    ProductCellOffPriceText,
    ListPriceDividerBg,
    UnavailableProduct,
    CellBasketButtonBg,
    CellBasketButtonText,
    CellIncreaseBg,
    CellIncreaseText,
    AddCardBg,
    AddCardText,
    ProductGalleryBg,
    ProductTitleText,
    ProductPriceText,
    ProductPriceOffText,
    MenuBg,
    MenuText,
    MoreButtonBg,
    MoreButtonText,
    VizheText,
    VizheZamanText,
    VizheSellolZaman,
    LoginButtonBg,
    LoginButtonText,
    LoginForgetPassText,
    LoginRegisterText,
    RegisterButtonBg,
    RegisterButtonText,
    BasketListBg,
    BasketProductTitleText,
    BasketCountText,
    BasketDelBg,
    BasketDelText,
    BasketPriceVahedBg,
    BasketPriceVahedText,
    BasketPriceKolBg,
    BasketPriceKolText,
    BasketTotalBg,
    BasketTotalText,
    CompleteOrderBg,
    CompleteOrderText,
    SubmitOrderBg,
    SubmitOrderText,
    DetailPayButtonBg,
    DetailPayButtonText,
    DetailPayItemBg,
    DetailPayItemText,
    CatListButtonBg,
    // The static_assert takes this as the last key; a new key after it must also replace it in
    // that check.
    CatListButtonText,
};

// Every colour key with its key in the settings document, in declaration order.
struct ColorKeyEntry
{
    // Must equal ColorKey(i) for the entry at index i.
    ColorKey key;
    // The key exactly as the document spells it, kept as Latin-1 text so the table stays
    // constexpr.
    QLatin1String text;
};
// The element type and count are deduced from the entries, so the table's size is the number of
// entries listed.
inline constexpr std::array ColorKeyTable{
    ColorKeyEntry{ColorKey::GeneralActionBarBg, QLatin1String("COLOR_GENERAL_ACTIONBAR_BG")},
    ColorKeyEntry{ColorKey::GeneralActionBarText, QLatin1String("COLOR_GENERAL_ACTIONBAR_TXT")},
    ColorKeyEntry{ColorKey::GeneralMainBg, QLatin1String("COLOR_GENERAL_MAIN_BG")},
    ColorKeyEntry{ColorKey::GeneralTabBarBg, QLatin1String("COLOR_GENERAL_TABBAR_BG")},
    ColorKeyEntry{ColorKey::GeneralTabBarSelected, QLatin1String("COLOR_GENERAL_TABBAR_SEL")},
    ColorKeyEntry{ColorKey::GeneralTabBarText, QLatin1String("COLOR_GENERAL_TABBAR_TXT")},
    ColorKeyEntry{ColorKey::ProductCellBg, QLatin1String("COLOR_PRODUCTCELL_BG")},
    ColorKeyEntry{ColorKey::ProductCellTitleText, QLatin1String("COLOR_PRODUCTCELL_TITLE_TEXT")},
    ColorKeyEntry{ColorKey::ProductCellPriceText, QLatin1String("COLOR_PRODUCTCELL_PRICE_TEXT")},
    ColorKeyEntry{ColorKey::ProductCellOffPriceText,
                  QLatin1String("COLOR_PRODUCTCELL_OFFPRICE_TEXT")},
    ColorKeyEntry{ColorKey::ListPriceDividerBg, QLatin1String("COLOR_LIST_PRICE_DEVIDER_BG")},
    ColorKeyEntry{ColorKey::UnavailableProduct, QLatin1String("UNAVAILABLE_PRODUCT_COLOR")},
    ColorKeyEntry{ColorKey::CellBasketButtonBg, QLatin1String("BG_BTN_BASKET_CELL")},
    ColorKeyEntry{ColorKey::CellBasketButtonText, QLatin1String("TXT_BTN_BASKET_CELL")},
    ColorKeyEntry{ColorKey::CellIncreaseBg, QLatin1String("BG_BTN_INCREASE_CELL")},
    ColorKeyEntry{ColorKey::CellIncreaseText, QLatin1String("TXT_INCREASE_CELL")},
    ColorKeyEntry{ColorKey::AddCardBg, QLatin1String("COLOR_ADDCARD_BG")},
    ColorKeyEntry{ColorKey::AddCardText, QLatin1String("COLOR_ADDCARD_TEXT")},
    ColorKeyEntry{ColorKey::ProductGalleryBg, QLatin1String("COLOR_PRODUCTGALLERY_BG")},
    ColorKeyEntry{ColorKey::ProductTitleText, QLatin1String("COLOR_PRODUC_TTITLE_TEXT")},
    ColorKeyEntry{ColorKey::ProductPriceText, QLatin1String("COLOR_PRODUCT_PRICE_TEXT")},
    ColorKeyEntry{ColorKey::ProductPriceOffText, QLatin1String("COLOR_PRODUCT_PRICEOFF_TEXT")},
    ColorKeyEntry{ColorKey::MenuBg, QLatin1String("COLOR_MENU_BG")},
    ColorKeyEntry{ColorKey::MenuText, QLatin1String("COLOR_MENU_TEXT")},
    ColorKeyEntry{ColorKey::MoreButtonBg, QLatin1String("COLOR_MOREBUTTON_BG")},
    ColorKeyEntry{ColorKey::MoreButtonText, QLatin1String("COLOR_MOREBUTTON_TEXT")},
    ColorKeyEntry{ColorKey::VizheText, QLatin1String("COLOR_VIZHE_TXT")},
    ColorKeyEntry{ColorKey::VizheZamanText, QLatin1String("COLOR_VIZHE_ZAMAN_TXT")},
    ColorKeyEntry{ColorKey::VizheSellolZaman, QLatin1String("COLOR_VIZHE_SELLOL_ZAMAN")},
    ColorKeyEntry{ColorKey::LoginButtonBg, QLatin1String("COLOR_LOGINBUTTON_BG")},
    ColorKeyEntry{ColorKey::LoginButtonText, QLatin1String("COLOR_LOGINBUTTON_TEXT")},
    ColorKeyEntry{ColorKey::LoginForgetPassText, QLatin1String("COLOR_LOGIN_FORGETPPASS_TEXT")},
    ColorKeyEntry{ColorKey::LoginRegisterText, QLatin1String("COLOR_LOGIN_REGISTER_TEXT")},
    ColorKeyEntry{ColorKey::RegisterButtonBg, QLatin1String("COLOR_REGISTERBUTTON_BG")},
    ColorKeyEntry{ColorKey::RegisterButtonText, QLatin1String("COLOR_REGISTERBUTTON_TEXT")},
    ColorKeyEntry{ColorKey::BasketListBg, QLatin1String("COLOR_BASKET_LIST_BG")},
    ColorKeyEntry{ColorKey::BasketProductTitleText, QLatin1String("COLOR_BASKET_P_TITLE_TEXT")},
    ColorKeyEntry{ColorKey::BasketCountText, QLatin1String("COLOR_BASKET_COUNT_TEXT")},
    ColorKeyEntry{ColorKey::BasketDelBg, QLatin1String("COLOR_BASKET_DEL_BG")},
    ColorKeyEntry{ColorKey::BasketDelText, QLatin1String("COLOR_BASKET_DEL_TEXT")},
    ColorKeyEntry{ColorKey::BasketPriceVahedBg, QLatin1String("COLOR_BASKET_PRICEVAHED_BG")},
    ColorKeyEntry{ColorKey::BasketPriceVahedText, QLatin1String("COLOR_BASKET_PRICEVAHED_TEXT")},
    ColorKeyEntry{ColorKey::BasketPriceKolBg, QLatin1String("COLOR_BASKET_PRICEKOL_BG")},
    ColorKeyEntry{ColorKey::BasketPriceKolText, QLatin1String("COLOR_BASKET_PRICEKOL_TEXT")},
    ColorKeyEntry{ColorKey::BasketTotalBg, QLatin1String("COLOR_BASKET_TOTAL_BG")},
    ColorKeyEntry{ColorKey::BasketTotalText, QLatin1String("COLOR_BASKET_TOTAL_TEXT")},
    ColorKeyEntry{ColorKey::CompleteOrderBg, QLatin1String("COLOR_COMPLETEORDER_BG")},
    ColorKeyEntry{ColorKey::CompleteOrderText, QLatin1String("COLOR_COMPLETEORDER_TEXT")},
    ColorKeyEntry{ColorKey::SubmitOrderBg, QLatin1String("COLOR_SUBTMIORDER_BG")},
    ColorKeyEntry{ColorKey::SubmitOrderText, QLatin1String("COLOR_SUBMITORDER_TEXT")},
    ColorKeyEntry{ColorKey::DetailPayButtonBg, QLatin1String("COLOR_DETAILO_PAYBUTTON_BG")},
    ColorKeyEntry{ColorKey::DetailPayButtonText, QLatin1String("COLOR_DETAILO_PAYBUTTON_TEXT")},
    ColorKeyEntry{ColorKey::DetailPayItemBg, QLatin1String("COLOR_DETAILO_PAYITEM_BG")},
    ColorKeyEntry{ColorKey::DetailPayItemText, QLatin1String("COLOR_DETAILO_PAYITEM_TEXT")},
    ColorKeyEntry{ColorKey::CatListButtonBg, QLatin1String("COLOR_CATLISTBUTTON_BG")},
    ColorKeyEntry{ColorKey::CatListButtonText, QLatin1String("COLOR_CATLISTBUTTON_TEXT")},
};

// Evaluated at compile time: a reordered, missing or extra entry stops the build with the message
// below.
static_assert(
    [] {
        for (std::size_t i = 0; i < ColorKeyTable.size(); ++i) {
            // For example, swapping the first two entries puts GeneralActionBarText at index 0,
            // which fails here.
            if (ColorKeyTable[i].key != ColorKey(i))
                return false;
        }
        // The table must also hold exactly one entry per enumerator: the last enumerator's value
        // plus one.
        return ColorKeyTable.size() == std::size_t(ColorKey::CatListButtonText) + 1;
    }(),
    "ColorKeyTable lists every colour key once, in declaration order");

// The key of the colour in the settings document.
[[nodiscard]] constexpr QLatin1String colorKeyText(ColorKey key)
{
    // Direct indexing, valid because the static_assert ties each index to its key.
    return ColorKeyTable[std::size_t(key)].text;
}

// Every colour key, in declaration order.
inline constexpr auto AllColorKeys = [] {
    // Sized from the table and filled at compile time, so it lists every key in the same order.
    std::array<ColorKey, ColorKeyTable.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = ColorKeyTable[i].key;
    return keys;
}();
