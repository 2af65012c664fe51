// Turns a readable hex fixture into a libpcap capture file.
//
// Fixture syntax:
//   # comment (anywhere on a line, to its end)
//   @linktype N          link-type number of the file (default 1, Ethernet)
//   @snaplen N           snapshot length in the file header (default 65535)
//   @packet [SEC.USEC] [len=N]
//                        starts a packet; the time stamp defaults to the
//                        previous packet's plus one second (first 1700000000.000000);
//                        len= sets the on-wire length when it differs from
//                        the captured bytes
//   hex bytes            pairs of hex digits, with or without blanks between
//   "text"               the ASCII bytes of the text (\\ and \" escape)
//   @repeat N XX         N copies of the byte XX
//   @cut-file N          cut the written file to N bytes (a damaged capture)
#include <pcap/pcap.h>
#include <ctype.h>
#include <unistd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

struct pkt {
    long sec, usec;
    long origlen;
    std::vector<unsigned char> data;
};

static int hexval(int c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

[[noreturn]] static void die(const char *file, int line, const char *msg)
{
    fprintf(stderr, "hex2pcap: %s:%d: %s\n", file, line, msg);
    exit(2);
}

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "--pcap-version") == 0) {
        puts(pcap_lib_version());  // for expectations that quote it
        return 0;
    }
    if (argc != 3) {
        fprintf(stderr, "usage: hex2pcap FIXTURE.hex OUT.pcap\n");
        return 2;
    }
    FILE *in = fopen(argv[1], "r");
    if (!in) {
        perror(argv[1]);
        return 2;
    }
    int linktype = 1, snaplen = 65535;
    long cut_file = -1;
    std::vector<pkt> pkts;
    long next_sec = 1700000000, next_usec = 0;
    char buf[65536];
    int lineno = 0;
    while (fgets(buf, sizeof buf, in)) {
        lineno++;
        std::string line(buf);
        // strip comments that are outside quotes
        bool inq = false;
        for (size_t i = 0; i < line.size(); i++) {
            if (line[i] == '\\' && inq) { i++; continue; }
            if (line[i] == '"') inq = !inq;
            if (line[i] == '#' && !inq) { line.resize(i); break; }
        }
        const char *p = line.c_str();
        while (isspace((unsigned char)*p)) p++;
        if (*p == '@') {
            char kw[32] = {0};
            int n = 0;
            sscanf(p + 1, "%31s%n", kw, &n);
            const char *rest = p + 1 + n;
            if (!strcmp(kw, "linktype")) linktype = atoi(rest);
            else if (!strcmp(kw, "snaplen")) snaplen = atoi(rest);
            else if (!strcmp(kw, "cut-file")) cut_file = atol(rest);
            else if (!strcmp(kw, "packet")) {
                pkt k{next_sec, next_usec, -1, {}};
                char tok[64];
                int m;
                while (sscanf(rest, "%63s%n", tok, &m) == 1) {
                    rest += m;
                    if (!strncmp(tok, "len=", 4)) k.origlen = atol(tok + 4);
                    else {
                        char *dot = strchr(tok, '.');
                        k.sec = atol(tok);
                        k.usec = dot ? atol(dot + 1) : 0;
                        if (dot) {  // "SEC.USEC" with fewer than six digits means a fraction
                            size_t digits = strlen(dot + 1);
                            for (size_t d = digits; d < 6; d++) k.usec *= 10;
                        }
                    }
                }
                next_sec = k.sec + 1;
                next_usec = k.usec;
                pkts.push_back(k);
            } else if (!strcmp(kw, "repeat")) {
                if (pkts.empty()) die(argv[1], lineno, "@repeat before @packet");
                int count = 0;
                unsigned v = 0;
                if (sscanf(rest, "%d %x", &count, &v) != 2) die(argv[1], lineno, "bad @repeat");
                pkts.back().data.insert(pkts.back().data.end(), (size_t)count, (unsigned char)v);
            } else die(argv[1], lineno, "unknown directive");
            continue;
        }
        while (*p) {
            if (isspace((unsigned char)*p) || *p == ':' || *p == ',') { p++; continue; }
            if (pkts.empty()) die(argv[1], lineno, "bytes before @packet");
            auto &d = pkts.back().data;
            if (*p == '"') {
                p++;
                while (*p && *p != '"') {
                    if (*p == '\\' && p[1]) {
                        p++;
                        if (*p == 'n') d.push_back('\n');
                        else if (*p == 'r') d.push_back('\r');
                        else if (*p == 't') d.push_back('\t');
                        else if (*p == '0') d.push_back(0);
                        else d.push_back((unsigned char)*p);
                        p++;
                        continue;
                    }
                    d.push_back((unsigned char)*p++);
                }
                if (*p != '"') die(argv[1], lineno, "unterminated text");
                p++;
                continue;
            }
            int hi = hexval(*p), lo = hexval(p[1]);
            if (hi < 0 || lo < 0) die(argv[1], lineno, "bad hex byte");
            d.push_back((unsigned char)(hi << 4 | lo));
            p += 2;
        }
    }
    fclose(in);
    pcap_t *pd = pcap_open_dead(linktype, snaplen);
    pcap_dumper_t *dp = pcap_dump_open(pd, argv[2]);
    if (!dp) {
        fprintf(stderr, "hex2pcap: %s\n", pcap_geterr(pd));
        return 2;
    }
    for (auto &k : pkts) {
        struct pcap_pkthdr h;
        h.ts.tv_sec = k.sec;
        h.ts.tv_usec = k.usec;
        h.caplen = (bpf_u_int32)k.data.size();
        h.len = k.origlen >= 0 ? (bpf_u_int32)k.origlen : h.caplen;
        pcap_dump((u_char *)dp, &h, k.data.data());
    }
    if (pcap_dump_flush(dp) != 0) {
        fprintf(stderr, "hex2pcap: write failed\n");
        return 2;
    }
    pcap_dump_close(dp);
    pcap_close(pd);
    if (cut_file >= 0 && truncate(argv[2], cut_file) != 0) {
        perror(argv[2]);
        return 2;
    }
    return 0;
}
