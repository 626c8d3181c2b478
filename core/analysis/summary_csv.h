// The replication summary as CSV: UTF-8, RFC 4180 fields, LF line ends, one
// row per combination and measure.
#pragma once
#include "analysis/replication_summary.h"

#include <string>
#include <vector>

// A double in the shortest form that reads back as the same double ("0.8",
// "1e-05", "12345.678"); -0 is written as 0.
std::string Csv_number(double value);

// A parameter of a combination (λ, μ, Min., Max.) as the batch held it: a
// value a swept row stepped in single precision is the shortest text that
// reads back as that float ("0.1", not "0.10000000149011612"); any other
// value as Csv_number writes it.
std::string Parameter_number(double value);

// One field as RFC 4180 writes it: quoted, with quotes doubled, when it holds
// a comma, a quote or a line end.
std::string Csv_field(const std::string& text);

// combination,r,lambda,k,mu,min,max,s,N,service,measure,n,mean,sd,ci_low,ci_high,theory
// and ",reached" when with_reached, ",theory_method" when with_method; then a line feed.
std::string Summary_csv_header(bool with_reached, bool with_method = false);

// The rows of one combination. min and max are empty unless the service is
// uniform, N is empty for an unbounded line, sd and the
// interval when there is none, theory where the model has none; reached is
// true/false (empty when the combination has no verdict); theory_method is
// textbook, exact, numerical or approximation (empty where theory is).
std::string Summary_csv_rows(const Combination_summary& combination, bool with_reached, bool with_method = false);

// The whole file: the header, then every combination's rows.
std::string Summary_csv(const std::vector<Combination_summary>& combinations, bool with_reached, bool with_method = false);
