/*
 * Builds the no-answer message from the wait limit.
 */
#include "printserver.h"

namespace lettrino {

QString printServerSilent()
{
    // Integer division: 3000 ms shows as 3.
    return QStringLiteral("打印服务在 %1 秒内没有应答。仍可输出到 PDF 文件。")
        .arg(kPrintServerWaitMs / 1000);
}

} // namespace lettrino
