/*
 * Closes a run by turning the counters and time integrals of Q_base into table rows, with the
 * measured value beside the theoretical one. Statistics derives the rates from the mean times,
 * adds the busy periods still open at now, asks Theory for its values and formats everything into
 * rows before filling the table. If nobody was admitted it only shows a message.
 */
#include "exp.h"

#include "checked_math.h"
#include "number_text.h"
#include "theory.h"

#include <optional>
#include <string>

namespace {

constexpr Num_format general6 = general(6);
constexpr Num_format fixed4 = fixed(6, 4);

// Exactly 1 would put the theory formulas on a pole; both are nudged off it.
double Off_one(double x) { return x == 1 ? 1.0000001 : x; }

std::string Model_label(int r, int model, int N)
{
    static const char* const service[] = {"M", "Ek", "GI", "D"};
    // Indexed by the model numbers Read_single_run assigns: 0 exponential, 1 Erlang, 2 uniform, 3
    // constant.
    if (model < 0 || model > 3) return "";
    return std::string("系=") + (r == 1 ? "M/" : "Er/") + service[model] + (N == -1 ? "/s(∞)" : "/s(N)");
}

std::string Theory_text(const std::optional<double>& value, double scale = 1)
{
    // A missing theory value becomes an empty cell; a scale of 100 turns the probability 0.25 into
    // 25 percent.
    return value ? Number_text(*value * scale, fixed4) : std::string();
}

}  // namespace

void Q_base::Statistics()
{
    const double lambda = Divide(1.0, arr_mean);
    const double mu = Divide(1.0, srv_mean);
    // Each is nudged on its own: lambda 2, mu 1 and s 2 give a rho of 1.0000001, while a stays 2.
    const double rho = Off_one(Divide(lambda, s * mu));
    const double a = Off_one(Divide(lambda, mu));

    // The mean waiting and sojourn times divide by n_admitted, so this must come before them.
    if (n_admitted == 0) {
        messages.Show_message("来客数=0です！！パラメータを変えてください。");
        return;
    }

    // Busy times are closed at now; the other integrals stand as they are,
    // up to the last change of their quantity.
    int busy = 0;
    for (int i = 0; i < s; ++i) {
        if (srv_cust[i] > 0) {
            // A server busy since 8 with 5 already summed has 7 at now = 10. The result goes to
            // busy_end, leaving busy_sum as it was.
            busy_end[i] = now - start_time[i] + busy_sum[i];
            ++busy;
        } else {
            busy_end[i] = busy_sum[i];
        }
    }
    allbusy_end = busy == s ? now - t_allbusy + allbusy_sum : allbusy_sum;

    const Theory_values theory = Theory({lambda, mu, rho, a, s, N, r, k, model});
    const auto percent = [this](double part) { return Number_text(Divide(part, now) * 100, fixed4); };
    const auto per_time = [this](double integral) { return Number_text(Divide(integral, now), general6); };
    // Lost arrivals do not count in the divisor, only admitted customers.
    const auto per_customer = [this](double sum) { return Number_text(Divide(sum, n_admitted), fixed4); };

    // Format every value before touching the table, so an error leaves it as it was.
    std::vector<std::array<std::string, 3>> rows(s + 17);
    // Servers take the rows from 8 on and the queue figures start at s + 9. With s = 2 the servers
    // fill 8 and 9, row 10 stays blank and the last index is 18.
    rows[0] = {Model_label(r, model, N), "計測値", "理論値"};
    rows[1] = {"シミュレーション時間", Number_text(now, general6), ""};
    rows[2] = {"総来客数(人)", Int_text(n_arrived), ""};
    rows[3] = {"トラフィック密度ρ", Number_text(rho, fixed4), ""};
    rows[4] = {"系内人数0の確率(％)", percent(empty_sum), Theory_text(theory.P0, 100)};
    // Without a limit row 5 stays blank instead of being dropped, so the rows below keep their
    // places.
    if (N != -1)
        rows[5] = {"呼損率(％)", Number_text(Divide(n_lost, n_arrived) * 100, fixed4), Theory_text(theory.PB, 100)};
    rows[7] = {"全窓口の閉塞率(％)", percent(allbusy_end), Theory_text(theory.C, 100)};
    for (int i = 0; i < s; ++i)
        rows[8 + i] = {"窓口" + Int_text(i + 1) + "の閉塞率(％)", percent(busy_end[i]), ""};
    rows[s + 9] = {"平均待ち行列長(人)", per_time(q_area), Theory_text(theory.Lq)};
    rows[s + 10] = {"最大待ち行列長(人)", Number_text(q_max, general6), ""};
    rows[s + 11] = {"平均系内客数(人)", per_time(sys_area), Theory_text(theory.L)};
    rows[s + 12] = {"最大系内客数(人)", Number_text(sys_max, general6), ""};
    rows[s + 13] = {"平均待ち時間 (t)", per_customer(wait_sum), Theory_text(theory.Wq)};
    rows[s + 14] = {"最大待ち時間 (t)", Number_text(wait_max, fixed4), ""};
    rows[s + 15] = {"平均滞在時間 (t)", per_customer(soj_sum), Theory_text(theory.W)};
    rows[s + 16] = {"最大滞在時間 (t)", Number_text(soj_max, fixed4), ""};

    table.Set_row_count(s + 17);
    for (int row = 0; row < s + 17; ++row)
        for (int column = 0; column < Result_table::columns; ++column)
            table.Set_cell(column, row, std::move(rows[row][column]));
}
