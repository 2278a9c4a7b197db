/*
 * Reads the merge methods from an XML description into plain structures and supplies their
 * translated texts. ReadMergeMethods walks the operator elements, drops those Taken refuses and
 * has Slider convert the parameters that are shown. The path is the caller's choice;
 * MergeMethodSource supplies the usual one, which SetMergeMethodSource can replace for the whole
 * process. The fusion metric names are fixed in the code and do not depend on the description.
 */
#include "docks/merge/HDRMergeMethods.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const char* const kMethodsDescriptionContext = "HDROperators.xml";
const char* const kResourcePath = ":/operators/HDROperators.xml";

QString& MergeMethodSourceOverride()
{
    static QString path;
    return path;
}

QString TrDescription(const QString& key)
{
    const QByteArray bytes = key.toUtf8();
    return QCoreApplication::translate(kMethodsDescriptionContext, bytes.constData());
}

int IntAttribute(const QDomElement& e, const char* name)
{
    bool ok = false;
    const int v = e.attribute(QLatin1String(name)).toInt(&ok);
    return ok ? v : 0;
}

bool Taken(const QDomElement& e)
{
    bool ok = false;
    int version = e.attribute(QStringLiteral("version")).toInt(&ok);
    if (!ok)
        version = 0;
    // A missing or unreadable version counts as 0 and passes. Version 300 is still taken, 301 is
    // not, and a visible attribute other than exactly "1" hides the method.
    return e.attribute(QStringLiteral("visible")) == QLatin1String("1") && version <= 300;
}

SMergeMethod::SSlider Slider(const QDomElement& p, int position)
{
    SMergeMethod::SSlider d;
    d.iPosition = position;
    d.strName = TrDescription(p.attribute(QStringLiteral("name")));
    d.strLow = TrDescription(p.attribute(QStringLiteral("low")));
    d.strHigh = TrDescription(p.attribute(QStringLiteral("high")));
    d.strUnit = p.attribute(QStringLiteral("unit"));
    d.strStyle = TrDescription(p.attribute(QStringLiteral("style")));
    d.strToolTip = TrDescription(p.attribute(QStringLiteral("tooltip")));
    d.iMin = IntAttribute(p, "min");
    d.iMax = IntAttribute(p, "max");
    const int grating = IntAttribute(p, "grating");
    // A negative number would wrap to a huge unsigned value, so -1 becomes 0 here.
    d.uiGrating = grating > 0 ? static_cast<unsigned int>(grating) : 0u;
    bool ok = false;
    const float value = p.attribute(QStringLiteral("default")).toFloat(&ok);
    // toFloat also accepts texts such as "nan" and "inf"; they must not become a slider's value
    // and centre.
    d.fValue = ok && std::isfinite(value) ? value : 0.0f;
    return d;
}
} // namespace

std::vector<SMergeMethod> ReadMergeMethods(const QString& path, int parameterRows)
{
    QDomDocument document;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
    {
        QString message;
        int line = 0;
        int column = 0;
        if (!document.setContent(&file, &message, &line, &column))
        {
            std::printf("ERROR in HDROperators.xml: %s at line %d column %d\n", message.toUtf8().constData(),
                        line, column);
            std::fflush(stdout);
            // Drops whatever a failed parse has left behind, so that no half-read methods are
            // offered.
            document = QDomDocument();
        }
    }
    std::vector<SMergeMethod> methods;
    // After a failed open or parse the root is a null element and this list is empty, so the
    // function returns no methods without a separate error path.
    const QDomNodeList operators = document.documentElement().elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < operators.count(); ++i)
    {
        const QDomElement e = operators.at(i).toElement();
        if (!Taken(e))
            continue;
        SMergeMethod method;
        method.strName = TrDescription(e.attribute(QStringLiteral("name")));
        method.strKernel = e.attribute(QStringLiteral("kernel"));
        const QDomNodeList nodes = e.elementsByTagName(QStringLiteral("parameter"));
        std::vector<QDomElement> parameters;
        for (int j = 0; j < nodes.count(); ++j)
            parameters.push_back(nodes.at(j).toElement());
        const int n = static_cast<int>(parameters.size());
        // Only the positions of the parameter block get sliders, shown in ascending display order.
        const int positions = std::min(n, parameterRows);
        // Sorts by the order attribute: pass k picks the parameters whose order is k. Orders 2, 0,
        // 1 give sliders for positions 1, 2, 0. Each slider keeps its position j in the
        // description, because that is the parameter row it sets. Equal orders stay in document
        // order, and an order outside 0 to n-1 yields no slider.
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < positions; ++j)
            {
                const QDomElement& p = parameters[static_cast<size_t>(j)];
                if (IntAttribute(p, "order") != k || p.attribute(QStringLiteral("visible")) != QLatin1String("1") ||
                    p.attribute(QStringLiteral("type")) != QLatin1String("slider"))
                    continue;
                method.sliders.push_back(Slider(p, j));
            }
        methods.push_back(std::move(method));
    }
    return methods;
}

void SetMergeMethodSource(const QString& path)
{
    MergeMethodSourceOverride() = path;
}

QString MergeMethodSource()
{
    const QString& path = MergeMethodSourceOverride();
    return path.isEmpty() ? QLatin1String(kResourcePath) : path;
}

QStringList FusionMetricNames()
{
    QStringList names;
    for (const char* text :
         {QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: Tageslicht"),
          QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: Landschaft"),
          QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: blaue Stunde"),
          QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: Architektur"),
          QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: Innenraum"),
          QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: Nachtaufnahme"),
          QT_TRANSLATE_NOOP("HDROperatorDockWidget", "Metrik: Innen & Außen")})
        names << QCoreApplication::translate("HDROperatorDockWidget", text);
    return names;
}
