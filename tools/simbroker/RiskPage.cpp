/*
 * Holds the risk page as one constant text and answers "/risk" with it, without looking at the
 * request.
 */
#include "RiskPage.h"

namespace simbroker {

const char *RiskDisclosurePage() {
  // The raw string ends only at the closing parenthesis followed by html and a quote, so the page
  // can use quotes and parentheses unescaped.
  return R"html(<!DOCTYPE html>
<html lang="zh-CN">
<head><meta charset="utf-8"><title>期货交易风险说明书</title></head>
<body style="font-size:14px; color:#333333;">
<h2 style="text-align:center;">期货交易风险说明书</h2>
<p>本说明书适用于本模拟经纪商的全部客户。期货交易采用保证金交易方式，具有高杠杆性，
潜在的收益与损失都可能成倍放大。请您在开户和交易之前仔细阅读以下内容，
确认已经理解并能够承担期货交易的风险。</p>
<h3>一、主要风险</h3>
<ul>
<li>价格波动风险：期货价格受多种因素影响，可能在短时间内大幅波动，您的损失可能超过投入的保证金。</li>
<li>强行平仓风险：保证金不足且未能按时追加时，您的持仓可能被强行平仓，由此产生的损失由您承担。</li>
<li>流动性风险：部分合约成交稀少，您可能无法在理想的价格及时开仓或平仓。</li>
<li>技术风险：网络中断、系统故障等情况可能导致委托无法及时送达或执行。</li>
</ul>
<h3>二、客户须知</h3>
<p>请妥善保管账户和密码，不得将账户交由他人操作。期货公司不会向客户承诺收益，
也不会与客户分享收益或共担损失。</p>
<p>本页面由模拟经纪商提供，仅用于演示与测试，所列内容不构成任何投资建议。</p>
</body>
</html>
)html";
}

void ServeRiskPage(peers::HttpPeer &server) {
  server.Respond("/risk", [](const peers::RecordedRequest &) {
    peers::PeerReply reply;
    reply.body = RiskDisclosurePage();
    return reply;
  });
}

}  // namespace simbroker
