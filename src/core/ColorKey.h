#pragma once

#include <QLatin1String>

#include <array>

// The colour settings of the shop settings document. AppSetting::getColor takes only these, so a
// mistyped key fails to build; colorKeyText gives the key exactly as the document has it (some
// keys carry the shop's own spelling, such as "COLOR_SUBTMIORDER_BG").
enum class ColorKey {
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
    CatListButtonText,
};

// The key of the colour in the settings document.
[[nodiscard]] constexpr QLatin1String colorKeyText(ColorKey key)
{
    switch (key) {
    case ColorKey::GeneralActionBarBg:
        return QLatin1String("COLOR_GENERAL_ACTIONBAR_BG");
    case ColorKey::GeneralActionBarText:
        return QLatin1String("COLOR_GENERAL_ACTIONBAR_TXT");
    case ColorKey::GeneralMainBg:
        return QLatin1String("COLOR_GENERAL_MAIN_BG");
    case ColorKey::GeneralTabBarBg:
        return QLatin1String("COLOR_GENERAL_TABBAR_BG");
    case ColorKey::GeneralTabBarSelected:
        return QLatin1String("COLOR_GENERAL_TABBAR_SEL");
    case ColorKey::GeneralTabBarText:
        return QLatin1String("COLOR_GENERAL_TABBAR_TXT");
    case ColorKey::ProductCellBg:
        return QLatin1String("COLOR_PRODUCTCELL_BG");
    case ColorKey::ProductCellTitleText:
        return QLatin1String("COLOR_PRODUCTCELL_TITLE_TEXT");
    case ColorKey::ProductCellPriceText:
        return QLatin1String("COLOR_PRODUCTCELL_PRICE_TEXT");
    case ColorKey::ProductCellOffPriceText:
        return QLatin1String("COLOR_PRODUCTCELL_OFFPRICE_TEXT");
    case ColorKey::ListPriceDividerBg:
        return QLatin1String("COLOR_LIST_PRICE_DEVIDER_BG");
    case ColorKey::UnavailableProduct:
        return QLatin1String("UNAVAILABLE_PRODUCT_COLOR");
    case ColorKey::CellBasketButtonBg:
        return QLatin1String("BG_BTN_BASKET_CELL");
    case ColorKey::CellBasketButtonText:
        return QLatin1String("TXT_BTN_BASKET_CELL");
    case ColorKey::CellIncreaseBg:
        return QLatin1String("BG_BTN_INCREASE_CELL");
    case ColorKey::CellIncreaseText:
        return QLatin1String("TXT_INCREASE_CELL");
    case ColorKey::AddCardBg:
        return QLatin1String("COLOR_ADDCARD_BG");
    case ColorKey::AddCardText:
        return QLatin1String("COLOR_ADDCARD_TEXT");
    case ColorKey::ProductGalleryBg:
        return QLatin1String("COLOR_PRODUCTGALLERY_BG");
    case ColorKey::ProductTitleText:
        return QLatin1String("COLOR_PRODUC_TTITLE_TEXT");
    case ColorKey::ProductPriceText:
        return QLatin1String("COLOR_PRODUCT_PRICE_TEXT");
    case ColorKey::ProductPriceOffText:
        return QLatin1String("COLOR_PRODUCT_PRICEOFF_TEXT");
    case ColorKey::MenuBg:
        return QLatin1String("COLOR_MENU_BG");
    case ColorKey::MenuText:
        return QLatin1String("COLOR_MENU_TEXT");
    case ColorKey::MoreButtonBg:
        return QLatin1String("COLOR_MOREBUTTON_BG");
    case ColorKey::MoreButtonText:
        return QLatin1String("COLOR_MOREBUTTON_TEXT");
    case ColorKey::VizheText:
        return QLatin1String("COLOR_VIZHE_TXT");
    case ColorKey::VizheZamanText:
        return QLatin1String("COLOR_VIZHE_ZAMAN_TXT");
    case ColorKey::VizheSellolZaman:
        return QLatin1String("COLOR_VIZHE_SELLOL_ZAMAN");
    case ColorKey::LoginButtonBg:
        return QLatin1String("COLOR_LOGINBUTTON_BG");
    case ColorKey::LoginButtonText:
        return QLatin1String("COLOR_LOGINBUTTON_TEXT");
    case ColorKey::LoginForgetPassText:
        return QLatin1String("COLOR_LOGIN_FORGETPPASS_TEXT");
    case ColorKey::LoginRegisterText:
        return QLatin1String("COLOR_LOGIN_REGISTER_TEXT");
    case ColorKey::RegisterButtonBg:
        return QLatin1String("COLOR_REGISTERBUTTON_BG");
    case ColorKey::RegisterButtonText:
        return QLatin1String("COLOR_REGISTERBUTTON_TEXT");
    case ColorKey::BasketListBg:
        return QLatin1String("COLOR_BASKET_LIST_BG");
    case ColorKey::BasketProductTitleText:
        return QLatin1String("COLOR_BASKET_P_TITLE_TEXT");
    case ColorKey::BasketCountText:
        return QLatin1String("COLOR_BASKET_COUNT_TEXT");
    case ColorKey::BasketDelBg:
        return QLatin1String("COLOR_BASKET_DEL_BG");
    case ColorKey::BasketDelText:
        return QLatin1String("COLOR_BASKET_DEL_TEXT");
    case ColorKey::BasketPriceVahedBg:
        return QLatin1String("COLOR_BASKET_PRICEVAHED_BG");
    case ColorKey::BasketPriceVahedText:
        return QLatin1String("COLOR_BASKET_PRICEVAHED_TEXT");
    case ColorKey::BasketPriceKolBg:
        return QLatin1String("COLOR_BASKET_PRICEKOL_BG");
    case ColorKey::BasketPriceKolText:
        return QLatin1String("COLOR_BASKET_PRICEKOL_TEXT");
    case ColorKey::BasketTotalBg:
        return QLatin1String("COLOR_BASKET_TOTAL_BG");
    case ColorKey::BasketTotalText:
        return QLatin1String("COLOR_BASKET_TOTAL_TEXT");
    case ColorKey::CompleteOrderBg:
        return QLatin1String("COLOR_COMPLETEORDER_BG");
    case ColorKey::CompleteOrderText:
        return QLatin1String("COLOR_COMPLETEORDER_TEXT");
    case ColorKey::SubmitOrderBg:
        return QLatin1String("COLOR_SUBTMIORDER_BG");
    case ColorKey::SubmitOrderText:
        return QLatin1String("COLOR_SUBMITORDER_TEXT");
    case ColorKey::DetailPayButtonBg:
        return QLatin1String("COLOR_DETAILO_PAYBUTTON_BG");
    case ColorKey::DetailPayButtonText:
        return QLatin1String("COLOR_DETAILO_PAYBUTTON_TEXT");
    case ColorKey::DetailPayItemBg:
        return QLatin1String("COLOR_DETAILO_PAYITEM_BG");
    case ColorKey::DetailPayItemText:
        return QLatin1String("COLOR_DETAILO_PAYITEM_TEXT");
    case ColorKey::CatListButtonBg:
        return QLatin1String("COLOR_CATLISTBUTTON_BG");
    case ColorKey::CatListButtonText:
        return QLatin1String("COLOR_CATLISTBUTTON_TEXT");
    }
    return QLatin1String();
}

// Every colour key, in declaration order.
inline constexpr auto AllColorKeys = [] {
    std::array<ColorKey, int(ColorKey::CatListButtonText) + 1> keys{};
    for (int i = 0; i < int(keys.size()); ++i)
        keys[i] = ColorKey(i);
    return keys;
}();
