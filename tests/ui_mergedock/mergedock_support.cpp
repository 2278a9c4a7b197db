/*
 * Counts the dock's reports for the tests and builds operator descriptions as XML text. Each
 * report also notes the kernel name the dock gives at that moment, so a test can see which method
 * was current. DescriptionXml wraps the elements that OperatorXml produces, and texts are inserted
 * without escaping.
 */
#include "mergedock_support.h"

void CountingParent::operatorUpdated()
{
    ++m_iUpdated;
    if (g_pHDROperatorDockWidget)
        m_listKernels << g_pHDROperatorDockWidget->GetKernelName();
}

QByteArray OperatorXml(const char* name, const char* kernel, const char* version, const char* visible,
                       const char* parameterVisibility, const QByteArray& extra)
{
    struct SParam
    {
        const char *name, *order, *min, *max, *def;
    };
    // Character j of parameterVisibility belongs to row j of this table and not to the order
    // attribute: "00111" shows "Entrauschung", "Nacht-Tag" and "Glättung", whose orders are 0, 2
    // and 1. The string needs at least five characters.
    const SParam params[5] = {{"Radius", "4", "0", "100", "0.01"},
                              {"Halo-Anpassung", "3", "0", "100", "0.50"},
                              {"Entrauschung", "0", "0", "100", "0.00"},
                              {"Nacht-Tag", "2", "-360", "360", "0.50"},
                              {"Glättung", "1", "0", "100", "0.5"}};
    QByteArray xml = QByteArray("<operator visible=\"") + visible + "\" version=\"" + version + "\" name=\"" +
                     name + "\" kernel=\"" + kernel + "\">\n";
    for (int j = 0; j < 5; ++j)
        xml += QByteArray("<parameter visible=\"") + parameterVisibility[j] + "\" order=\"" +
               params[j].order + "\" type=\"slider\" style=\" \" tooltip=\"t\" name=\"" + params[j].name +
               "\" low=\"l\" high=\"h\" unit=\"%\" min=\"" + params[j].min + "\" max=\"" + params[j].max +
               "\" default=\"" + params[j].def + "\" grating=\"0.0\"/>\n";
    return xml + extra + "</operator>\n";
}

QByteArray DescriptionXml(const QByteArray& operators)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<operators>\n") + operators +
           "</operators>\n";
}
