/*
 * Builds the whole page as one string, in order: a style sheet whose body rule is filled from the
 * fields one value at a time, a rule for every element, then the body holding the content and the
 * tail.
 */
#include "HtmlPage.h"

QString HtmlPage::page(const QString &fontName, const QString &content) const
{
    QString html = QStringLiteral("<html> \n"
                                  "<head> \n"
                                  "<style type=\"text/css\"> \n"
                                  "body { \n");
    html += QStringLiteral("font-family: \"%1\"; \n").arg(fontName);
    html += QStringLiteral("font-size: %1; \n").arg(fontSize);
    html += QStringLiteral("direction: rtl; \n");
    html += QStringLiteral("margin-right: %1; \n").arg(margin);
    html += QStringLiteral("margin-left: %1; \n").arg(margin);
    // The width field is a whole CSS declaration, not a value, so it goes in as it stands; an
    // empty width leaves only a blank line in the body rule.
    html += width + QStringLiteral(" \n");
    if (wrapAnywhere)
        html += QStringLiteral("overflow-wrap: anywhere; \n");
    html += QStringLiteral("background-color: white;\n"
                           "} \n"
                           "*{ \n"
                           "margin-left: 0; \n"
                           "margin-right: 0; \n");
    // With the default of 99%, an element wider than the page, such as a large image, is held to
    // 99% of its container, and the automatic height keeps its proportions.
    html += QStringLiteral("max-width: %1; \n").arg(maxWidth);
    html += QStringLiteral("height: auto; \n"
                           "} \n"
                           "</style> \n"
                           "</head> \n"
                           "<body> \n");
    html += content + tail + QStringLiteral("</body> \n</html> \n");
    return html;
}
