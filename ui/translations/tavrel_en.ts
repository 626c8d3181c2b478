<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja_JP">
<context>
    <name>Analysis_page</name>
    <message>
        <source>指標</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>横軸</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>開く...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>PNG保存</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>PDF保存</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>CSV保存</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>信頼水準</source>
        <translation>Confidence</translation>
    </message>
    <message>
        <source>精度</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>none</translation>
    </message>
    <message>
        <source>ウォームアップ</source>
        <translation>Warm-up</translation>
    </message>
    <message>
        <source>拡張理論値</source>
        <translation>Extended theory</translation>
    </message>
    <message>
        <source>教科書の6つの場合のほかも、厳密解・数値解・近似(≒)で理論値を示します</source>
        <translation>Theory values beyond the six textbook cases too: exact, numerical, or approximate (≒)</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>理論値</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>ファイル %1 を開けません: %2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <source>ファイル %1 は結果ファイルとしては大きすぎます</source>
        <translation>The file %1 is too large for a result file</translation>
    </message>
    <message>
        <source>結果ファイル(*.txt);;すべてのファイル(*)</source>
        <translation>Result files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>PNGファイル(*.png)</source>
        <translation>PNG files (*.png)</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>PDFファイル(*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>CSVファイル(*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1 (%2)</source>
        <translation>Cannot write the file: %1 (%2)</translation>
    </message>
    <message>
        <source>全指標</source>
        <translation>All measures</translation>
    </message>
    <message>
        <source>表にすべての指標を表示します</source>
        <translation>Show every measure in the table</translation>
    </message>
    <message>
        <source>試行</source>
        <translation>Trial</translation>
    </message>
    <message>
        <source>%1 % 信頼区間</source>
        <translation>%1 % interval</translation>
    </message>
    <message>
        <source>試行の値</source>
        <translation>Trials</translation>
    </message>
    <message>
        <source>%1 — %3 に対する %2、%4 % 信頼区間、試行 %5 回</source>
        <translation>%1 — %2 against %3, %4 % intervals, %5 trials</translation>
    </message>
</context>
<context>
    <name>Batch_page</name>
    <message>
        <source>バッチ処理を行う</source>
        <translation>Run a batch</translation>
    </message>
    <message>
        <source>到着モデル&#x3000;アーラン分布</source>
        <translation>Arrivals: Erlang</translation>
    </message>
    <message>
        <source> ｒ</source>
        <translation> r</translation>
    </message>
    <message>
        <source>サービスモデル</source>
        <translation>Service model</translation>
    </message>
    <message>
        <source>アーラン分布</source>
        <translation>Erlang</translation>
    </message>
    <message>
        <source>一様分布</source>
        <translation>Uniform</translation>
    </message>
    <message>
        <source>一定分布</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>同一パラメ－タによる試行回数</source>
        <translation>Trials per setting</translation>
    </message>
    <message>
        <source>保存先・・・</source>
        <translation>Save to...</translation>
    </message>
</context>
<context>
    <name>Core_text</name>
    <message>
        <source>計測値</source>
        <translation>Measured</translation>
    </message>
    <message>
        <source>理論値</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>シミュレーション時間</source>
        <translation>Simulated time</translation>
    </message>
    <message>
        <source>総来客数(人)</source>
        <translation>Arrivals (customers)</translation>
    </message>
    <message>
        <source>トラフィック密度ρ</source>
        <translation>Traffic intensity ρ</translation>
    </message>
    <message>
        <source>系内人数0の確率(％)</source>
        <translation>Empty system P0 (%)</translation>
    </message>
    <message>
        <source>呼損率(％)</source>
        <translation>Loss probability (%)</translation>
    </message>
    <message>
        <source>全窓口の閉塞率(％)</source>
        <translation>All servers busy (%)</translation>
    </message>
    <message>
        <source>平均待ち行列長(人)</source>
        <translation>Mean queue length</translation>
    </message>
    <message>
        <source>最大待ち行列長(人)</source>
        <translation>Max. queue length</translation>
    </message>
    <message>
        <source>平均系内客数(人)</source>
        <translation>Mean number in system</translation>
    </message>
    <message>
        <source>最大系内客数(人)</source>
        <translation>Max. number in system</translation>
    </message>
    <message>
        <source>平均待ち時間 (t)</source>
        <translation>Mean wait (t)</translation>
    </message>
    <message>
        <source>最大待ち時間 (t)</source>
        <translation>Max. wait (t)</translation>
    </message>
    <message>
        <source>平均滞在時間 (t)</source>
        <translation>Mean time in system (t)</translation>
    </message>
    <message>
        <source>最大滞在時間 (t)</source>
        <translation>Max. time in system (t)</translation>
    </message>
    <message>
        <source>窓口%1の閉塞率(％)</source>
        <translation>Server %1 busy (%)</translation>
    </message>
    <message>
        <source>系=%1</source>
        <translation>Model %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は整数ではありません</source>
        <translation>&apos;%1&apos; is not a whole number</translation>
    </message>
    <message>
        <source>&apos;%1&apos; は数値ではありません</source>
        <translation>&apos;%1&apos; is not a number</translation>
    </message>
    <message>
        <source>%1のStep&gt;0にしてください</source>
        <translation>Please make the Step of %1 greater than 0</translation>
    </message>
    <message>
        <source>%1のStepはFromに足して値が変わる大きさにしてください</source>
        <translation>Please make the Step of %1 large enough to change From when added to it</translation>
    </message>
    <message>
        <source>結果ファイル %1 を開けません: %2</source>
        <translation>Cannot open the result file %1: %2</translation>
    </message>
    <message>
        <source>結果ファイル %1 に書き込めませんでした: %2</source>
        <translation>Could not write the result file %1: %2</translation>
    </message>
    <message>
        <source>指定されたデータがありません(%1)！</source>
        <translation>A customer is missing from the list (%1)!</translation>
    </message>
    <message>
        <source>ファイルに書き込めません: %1</source>
        <translation>Cannot write the file: %1</translation>
    </message>
    <message>
        <source>r≧1にしてください</source>
        <translation>Please make r ≥ 1</translation>
    </message>
    <message>
        <source>k≧1にしてください</source>
        <translation>Please make k ≥ 1</translation>
    </message>
    <message>
        <source>1≦sにしてください</source>
        <translation>Please make s ≥ 1</translation>
    </message>
    <message>
        <source>1≦Nにしてください</source>
        <translation>Please make N ≥ 1</translation>
    </message>
    <message>
        <source>Min&lt;Max にしてください</source>
        <translation>Please make Min. &lt; Max.</translation>
    </message>
    <message>
        <source>ρ&lt;1にしてください</source>
        <translation>Please make ρ &lt; 1</translation>
    </message>
    <message>
        <source>1≦tにしてください</source>
        <translation>Please make the end time T ≥ 1</translation>
    </message>
    <message>
        <source>0&lt;λにしてください！</source>
        <translation>Please make λ &gt; 0!</translation>
    </message>
    <message>
        <source>0&lt;μにしてください！</source>
        <translation>Please make μ &gt; 0!</translation>
    </message>
    <message>
        <source>0&lt;(Min.)&lt;(Max.) にしてください！</source>
        <translation>Please make 0 &lt; Min. &lt; Max.!</translation>
    </message>
    <message>
        <source>試行回数≧0にしてください</source>
        <translation>Please make the number of trials ≥ 0</translation>
    </message>
    <message>
        <source>指数到着、</source>
        <translation>Poisson arrivals,</translation>
    </message>
    <message>
        <source>アーラン到着、</source>
        <translation>Erlang arrivals,</translation>
    </message>
    <message>
        <source>指数サービス</source>
        <translation>exponential service</translation>
    </message>
    <message>
        <source>アーランサービス</source>
        <translation>Erlang service</translation>
    </message>
    <message>
        <source>一様サービス</source>
        <translation>uniform service</translation>
    </message>
    <message>
        <source>一定サービス</source>
        <translation>constant service</translation>
    </message>
    <message>
        <source>行列無限大</source>
        <translation>Unlimited</translation>
    </message>
    <message>
        <source>有限行列</source>
        <translation>Limited</translation>
    </message>
    <message>
        <source>サービス率μ</source>
        <translation>Service rate μ</translation>
    </message>
    <message>
        <source>サービス時間1/μ</source>
        <translation>Service time 1/μ</translation>
    </message>
    <message>
        <source>到着率λ</source>
        <translation>Arrival rate λ</translation>
    </message>
    <message>
        <source>到着時間1/λ</source>
        <translation>Interarrival time 1/λ</translation>
    </message>
    <message>
        <source>来客数=0です！！パラメータを変えてください。</source>
        <translation>No customer arrived!! Please change the parameters.</translation>
    </message>
    <message>
        <source>客数が上限(2147483647人)を超えました</source>
        <translation>More customers than the limit (2147483647)</translation>
    </message>
    <message>
        <source>0 で除算しました</source>
        <translation>Division by zero</translation>
    </message>
    <message>
        <source>浮動小数点のオーバーフローです</source>
        <translation>Floating-point overflow</translation>
    </message>
    <message>
        <source>無効な浮動小数点演算です</source>
        <translation>Invalid floating-point operation</translation>
    </message>
    <message>
        <source>CP932 への文字コード変換が使えません</source>
        <translation>Conversion to CP932 is not available</translation>
    </message>
    <message>
        <source>環境変数 %1 は 1〜%2 の整数 (MiB) にしてください。待ち行列のメモリ上限は %3 MiB のままです。</source>
        <translation>The environment variable %1 must be a whole number from 1 to %2 (MiB). The memory cap of the queue stays at %3 MiB.</translation>
    </message>
    <message>
        <source>0≦ウォームアップ&lt;Tにしてください</source>
        <translation>Please make 0 ≤ warm-up &lt; T</translation>
    </message>
    <message>
        <source>0&lt;信頼水準&lt;1にしてください</source>
        <translation>Please make 0 &lt; confidence level &lt; 1</translation>
    </message>
    <message>
        <source>精度&gt;0にしてください</source>
        <translation>Please make the precision &gt; 0</translation>
    </message>
    <message>
        <source>精度を指定するときは試行回数≧3にしてください</source>
        <translation>With a precision, please make the number of trials ≥ 3</translation>
    </message>
    <message>
        <source>中断しました</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>結果ファイルの %1 行目: %2</source>
        <translation>Result file, line %1: %2</translation>
    </message>
    <message>
        <source>試行の値が数値ではありません: &apos;%1&apos;</source>
        <translation>A trial&apos;s value is not a number: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1が数値ではありません: &apos;%2&apos;</source>
        <translation>%1 is not a number: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1が範囲外です: &apos;%2&apos;</source>
        <translation>%1 is out of range: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>パラメータの行に %1 がありません</source>
        <translation>The parameter line has no %1</translation>
    </message>
    <message>
        <source>モデルの表記ではありません: &apos;%1&apos;</source>
        <translation>Not a model label: &apos;%1&apos;</translation>
    </message>
    <message>
        <source>試行 %1 の行のはずです</source>
        <translation>Expected the line of trial %1</translation>
    </message>
    <message>
        <source>CP932 からの文字コード変換が使えません</source>
        <translation>Conversion from CP932 is not available</translation>
    </message>
    <message>
        <source>Shift-JIS の文字ではないバイトがあります</source>
        <translation>A byte that is not part of a Shift-JIS character</translation>
    </message>
    <message>
        <source>行がタブで終わっていません</source>
        <translation>The line does not end with a tab</translation>
    </message>
    <message>
        <source>理論値が括弧に入っていません</source>
        <translation>The theory value is not in parentheses</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています</source>
        <translation>The file ends too early</translation>
    </message>
    <message>
        <source>空行のはずの行に文字があります</source>
        <translation>A line that should be empty has text</translation>
    </message>
    <message>
        <source>パラメータの行ではありません</source>
        <translation>Not a parameter line</translation>
    </message>
    <message>
        <source>見出しの行の列の数が合いません</source>
        <translation>The heading line has the wrong number of columns</translation>
    </message>
    <message>
        <source>理論値の行の列の数が見出しと合いません</source>
        <translation>The theory line&apos;s columns do not match the heading</translation>
    </message>
    <message>
        <source>試行の行がありません</source>
        <translation>No trial lines</translation>
    </message>
    <message>
        <source>試行の行の列の数が合いません</source>
        <translation>A trial line has the wrong number of columns</translation>
    </message>
    <message>
        <source>空のはずの列に値があります</source>
        <translation>A column that should be empty has a value</translation>
    </message>
    <message>
        <source>結果がありません</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>試行の値</source>
        <translation>A trial&apos;s value</translation>
    </message>
</context>
<context>
    <name>Measure_name</name>
    <message>
        <source>総来客数</source>
        <translation>Arrivals</translation>
    </message>
    <message>
        <source>トラフィック密度 ρ</source>
        <translation>Traffic intensity ρ</translation>
    </message>
    <message>
        <source>系内人数0の確率 P0 (％)</source>
        <translation>Empty system P0 (%)</translation>
    </message>
    <message>
        <source>呼損率 PB (％)</source>
        <translation>Loss probability PB (%)</translation>
    </message>
    <message>
        <source>全窓口の閉塞率 C (％)</source>
        <translation>All servers busy C (%)</translation>
    </message>
    <message>
        <source>平均待ち行列長 Lq</source>
        <translation>Mean queue length Lq</translation>
    </message>
    <message>
        <source>最大待ち行列長</source>
        <translation>Max. queue length</translation>
    </message>
    <message>
        <source>平均系内客数 L</source>
        <translation>Mean number in system L</translation>
    </message>
    <message>
        <source>最大系内客数</source>
        <translation>Max. number in system</translation>
    </message>
    <message>
        <source>平均待ち時間 Wq</source>
        <translation>Mean wait Wq</translation>
    </message>
    <message>
        <source>最大待ち時間</source>
        <translation>Max. wait</translation>
    </message>
    <message>
        <source>平均滞在時間 W</source>
        <translation>Mean time in system W</translation>
    </message>
    <message>
        <source>最大滞在時間</source>
        <translation>Max. time in system</translation>
    </message>
</context>
<context>
    <name>Results_page</name>
    <message>
        <source>時間（t）</source>
        <translation>Time (t)</translation>
    </message>
    <message>
        <source>待ち行列数（人）</source>
        <translation>Queue length (customers)</translation>
    </message>
    <message>
        <source>窓口No.</source>
        <translation>Server No.</translation>
    </message>
    <message>
        <source>累積平均</source>
        <translation>Running average</translation>
    </message>
    <message>
        <source>ウォームアップ W = %1：%1 ≦ t ≦ T を集計</source>
        <translation>Warm-up W = %1: measured over %1 ≤ t ≤ T</translation>
    </message>
</context>
<context>
    <name>Settings_page</name>
    <message>
        <source>到着率λ</source>
        <translation>Arrival rate λ</translation>
    </message>
    <message>
        <source>モデル</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>（r=1:指数分布）</source>
        <translation>(r=1: exponential)</translation>
    </message>
    <message>
        <source>ｒ</source>
        <translation>r</translation>
    </message>
    <message>
        <source>アーラン分布</source>
        <translation>Erlang</translation>
    </message>
    <message>
        <source>サービス率μ</source>
        <translation>Service rate μ</translation>
    </message>
    <message>
        <source>ｋ</source>
        <translation>k</translation>
    </message>
    <message>
        <source>（k=1:指数分布）</source>
        <translation>k=1: exponential</translation>
    </message>
    <message>
        <source>一様分布</source>
        <translation>Uniform</translation>
    </message>
    <message>
        <source>一定分布</source>
        <translation>Constant</translation>
    </message>
    <message>
        <source>窓口数&#x3000;   s </source>
        <translation>Servers s</translation>
    </message>
    <message>
        <source>終了時刻&#x3000;T</source>
        <translation>End time T</translation>
    </message>
    <message>
        <source>最大系内数N</source>
        <translation>Capacity N</translation>
    </message>
    <message>
        <source>無限大</source>
        <translation>Infinite</translation>
    </message>
    <message>
        <source>単位 ( t =Sec/Min/Hour/Day )</source>
        <translation>Unit ( t = Sec/Min/Hour/Day )</translation>
    </message>
    <message>
        <source> （人/t）</source>
        <translation> (customers/t)</translation>
    </message>
    <message>
        <source> （t/人）</source>
        <translation> (t/customer)</translation>
    </message>
    <message>
        <source>アーランサービス</source>
        <translation>Erlang service</translation>
    </message>
    <message>
        <source>行列無限大</source>
        <translation>Unlimited</translation>
    </message>
    <message>
        <source>指数到着、</source>
        <translation>Poisson arrivals,</translation>
    </message>
    <message>
        <source>ρ=λ/(μ・s)  </source>
        <translation>ρ=λ/(μ·s)  </translation>
    </message>
    <message>
        <source>トラフィック密度</source>
        <translation>Compute ρ</translation>
    </message>
    <message>
        <source>ρ&gt;1でもシミュレート</source>
        <translation>Simulate even if ρ&gt;1</translation>
    </message>
</context>
<context>
    <name>Summary_table_model</name>
    <message>
        <source>到達</source>
        <translation>reached</translation>
    </message>
    <message>
        <source>未到達</source>
        <translation>not reached</translation>
    </message>
    <message>
        <source>組合せ</source>
        <translation>Combination</translation>
    </message>
    <message>
        <source>サービス</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>指標</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>標準偏差</source>
        <translation>SD</translation>
    </message>
    <message>
        <source>下限</source>
        <translation>Lower</translation>
    </message>
    <message>
        <source>上限</source>
        <translation>Upper</translation>
    </message>
    <message>
        <source>理論値</source>
        <translation>Theory</translation>
    </message>
    <message>
        <source>精度</source>
        <translation>Precision</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>実験</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>待ち行列シミュレーション Tavrel</source>
        <translation>Queueing simulation Tavrel</translation>
    </message>
    <message>
        <source>シミュレーションを中断しました。結果の表は変わっていません。</source>
        <translation>The simulation was stopped. The results table has not changed.</translation>
    </message>
    <message>
        <source>バッチ処理を中断しました。%1 回の試行を結果ファイルに書きました。</source>
        <translation>The batch was stopped. %1 trials were written to the result file.</translation>
    </message>
    <message>
        <source>BMPファイル(*.bmp)</source>
        <translation>BMP files (*.bmp)</translation>
    </message>
    <message>
        <source>分析</source>
        <translation>Analysis</translation>
    </message>
</context>
<context>
    <name>Result_table_model</name>
    <message>
        <source>理論値: 教科書の公式</source>
        <translation>Theory: textbook formula</translation>
    </message>
    <message>
        <source>拡張理論値: 厳密解 (閉じた式)</source>
        <translation>Extended theory: exact (closed form)</translation>
    </message>
    <message>
        <source>拡張理論値: 数値解 (マルコフ連鎖)</source>
        <translation>Extended theory: numerical (Markov chain)</translation>
    </message>
    <message>
        <source>拡張理論値: 近似 (2次モーメント)</source>
        <translation>Extended theory: approximation (two moments)</translation>
    </message>
</context>
</TS>
