"""Points an executable's load-configuration data directory at its
`_load_config_used` record (app/pe_load_config.cpp).  The linker of this
toolchain (GNU ld 2.40) lays the record out but leaves the directory empty,
so the loader would never see the record.

usage: set_load_config.py EXE NM
  NM: the toolchain's nm, which finds the record's address in EXE.
"""

import struct
import subprocess
import sys

LOAD_CONFIG_DIRECTORY = 10


def main():
    exe, nm = sys.argv[1], sys.argv[2]
    symbols = subprocess.run([nm, exe], check=True, capture_output=True, text=True).stdout
    address = None
    for line in symbols.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] in ("__load_config_used", "_load_config_used"):
            address = int(parts[0], 16)
    if address is None:
        sys.exit(f"{exe}: no _load_config_used record")
    with open(exe, "r+b") as f:
        data = bytearray(f.read())
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        pe32_plus = magic == 0x20B
        image_base = (struct.unpack_from("<Q", data, optional + 24)[0] if pe32_plus
                      else struct.unpack_from("<I", data, optional + 28)[0])
        directories = optional + (112 if pe32_plus else 96)
        rva = address - image_base
        # The record's own first field holds the size it claims.
        size_of_headers = struct.unpack_from("<I", data, optional + 60)[0]
        sections = optional + struct.unpack_from("<H", data, pe + 20)[0]
        count = struct.unpack_from("<H", data, pe + 6)[0]
        size = None
        for i in range(count):
            header = sections + 40 * i
            virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from(
                "<IIII", data, header + 8)
            if virtual_address <= rva < virtual_address + max(virtual_size, raw_size):
                size = struct.unpack_from("<I", data, raw_pointer + rva - virtual_address)[0]
        if size is None or size_of_headers == 0:
            sys.exit(f"{exe}: the record lies in no section")
        struct.pack_into("<II", data, directories + 8 * LOAD_CONFIG_DIRECTORY, rva, size)
        f.seek(0)
        f.write(data)


if __name__ == "__main__":
    main()
