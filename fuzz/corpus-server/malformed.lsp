Content-Length: 100

{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"rootUri":"file:///fuzz","capabilities":{}}}Content-Length: 33

{"jsonrpc":"2.0","id":3,"method":Content-Length: lots

Content-Length: 5

[1,2]Content-Length: 24

{"jsonrpc":"2.0","id":4}Content-Length: 46

{"jsonrpc":"2.0","id":1.5,"method":"shutdown"}Content-Length: 39

{"jsonrpc":"2.0","id":[1],"method":"x"}Content-Length: 38

{"jsonrpc":"2.0","id":9,"result":null}Content-Length: 45

{"jsonrpc":"2.0","id":"s","method":"no/such"}Content-Type: x
content-length: 2

{}Content-Length: 2
broken

{}Content-Length: 66

{"jsonrpc":"2.0","id":5,"method":"textDocument/hover","params":[]}Content-Length: 141

{"jsonrpc":"2.0","id":6,"method":"textDocument/hover","params":{"textDocument":{"uri":"http://x/a.per"},"position":{"line":0,"character":0}}}Content-Length: 40

{"jsonrpc":"2.0","id":7,"method":"exit"}Content-Length: 2

ÿþContent-Length: 99

{}