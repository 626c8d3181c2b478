"""tavrel-sim.js under node against native tavrel-sim on the same long run
(M/M/1, rho = 0.9, T = 10^7), alternated so both meet the same machine;
prints each one's best wall time and their ratio. The outputs must agree.

    python3 bench/web_bench.py NATIVE_TAVREL_SIM NODE_TAVREL_SIM_JS [REPEATS]
"""
import subprocess
import sys
import time

ARGS = ['--seed', '1', '--s', '1', '--service', 'erlang', '--k', '1', '--mu', '1', '--lambda', '0.9',
        '--T', '10000000']


def timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, capture_output=True, check=True)
    return time.perf_counter() - start, done.stdout


def main():
    native, node_sim = sys.argv[1:3]
    repeats = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    best = {'native': float('inf'), 'node': float('inf')}
    outputs = {}
    for _ in range(repeats):
        for name, command in (('native', [native] + ARGS), ('node', ['node', node_sim] + ARGS)):
            seconds, out = timed(command)
            best[name] = min(best[name], seconds)
            outputs[name] = out
    if outputs['native'] != outputs['node']:
        sys.exit('the two runs gave different tables')
    print('M/M/1, rho 0.9, T 1e7: native %.2f s, node %.2f s, node/native %.2f (best of %d)'
          % (best['native'], best['node'], best['node'] / best['native'], repeats))


if __name__ == '__main__':
    main()
